#!/usr/bin/python3
# An assistive program on the test's desktop, as a screen reader is: it
# listens to every object, window and focus event of the accessibility
# registry and to every key (told of each key before the program handles
# it, synchronously, as a screen reader is, so that it could take it), and
# reads back from the program what a screen reader speaks as keys are typed:
# the name and role of the object that takes the focus, and the text of a
# box whose text changed. It takes no key.
#
# Given a number of milliseconds, its key handler takes that long for every
# key, as a slow screen reader's does (Qt waits for its answer up to 100 ms).
#
# It prints "listening" once the registry knows of it, and counts what it
# heard on SIGTERM; it runs until it is stopped.
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

heard = {"events": 0, "keys": 0, "unread": 0}
key_handler_seconds = int(sys.argv[1]) / 1000.0 if len(sys.argv) > 1 else 0.0


def on_event(event):
    heard["events"] += 1
    # What a screen reader speaks as keys are typed: the object that takes
    # the focus, and the text of a box as it changes.
    if not (event.type.startswith("focus") or event.type.startswith("object:state-changed:focused")
            or event.type.startswith("object:text-changed")):
        return
    try:
        source = event.source
        source.name
        source.getRoleName()
        if event.type.startswith("object:text-changed"):
            text = source.queryText()
            text.getText(0, text.characterCount)
    except Exception:
        # The object went before it was read (a list closed): a screen
        # reader skips it too.
        heard["unread"] += 1


def on_key(event):
    heard["keys"] += 1
    if key_handler_seconds > 0:
        time.sleep(key_handler_seconds)
    return False


def stop():
    print("heard %(events)d events, %(keys)d keys, %(unread)d gone before read" % heard, flush=True)
    pyatspi.Registry.stop()
    return GLib.SOURCE_REMOVE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
pyatspi.Registry.registerEventListener(on_event, "object:", "window:", "focus:")
pyatspi.Registry.registerKeystrokeListener(
    on_key,
    mask=list(pyatspi.allModifiers()),
    kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
    synchronous=True,
    preemptive=True,
)
print("listening", flush=True)
pyatspi.Registry.start()
sys.exit(0)
