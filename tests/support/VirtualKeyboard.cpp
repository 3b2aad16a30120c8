/*
 * Types keys into a Wayland compositor through its virtual keyboard protocol, loading
 * libwayland-client and libxkbcommon at run time instead of linking them. attach() connects to the
 * compositor's socket, binds the seat and the keyboard manager from the registry, builds a US
 * keymap and hands it to a new virtual keyboard. tap() and tapCode() then send key presses and
 * releases, using the keymap to find keys and modifiers, and flush them. sync() waits for the
 * compositor, and detach() tears everything down, as do the destructor and each new attach().
 */
#include "VirtualKeyboard.h"

#include <QFile>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <type_traits>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// libwayland-client's description of an interface, as its header lays it out.
struct WlMessage {
    // The field layout must match libwayland-client's own, since the library reads these tables
    // directly.
    const char *name;
    const char *signature;
    // One entry per argument of the signature: the interface of a new object, null for plain
    // values or objects of any interface.
    const struct WlInterface **types;
};
struct WlInterface {
    const char *name;
    int version;
    int methodCount;
    const WlMessage *methods;
    int eventCount;
    const WlMessage *events;
};

// The virtual keyboard protocol (zwp_virtual_keyboard_unstable_v1), version 1.
extern const WlInterface keyboardInterface;
// One null per argument of the longest keyboard request ("uuuu"), none of which creates an object.
const WlInterface *noTypes[] = {nullptr, nullptr, nullptr, nullptr};
// Signature "on": the seat object at index 0 takes any interface; the new keyboard at index 1 is
// created with keyboardInterface.
const WlInterface *createTypes[] = {nullptr, &keyboardInterface};
const WlMessage managerRequests[] = {{"create_virtual_keyboard", "on", createTypes}};
const WlInterface managerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr};
// The order here gives each request's opcode and must stay in step with KeyboardRequest; "h" in
// keymap's signature is the file descriptor.
const WlMessage keyboardRequests[] = {{"keymap", "uhu", noTypes},
                                      {"key", "uuu", noTypes},
                                      {"modifiers", "uuuu", noTypes},
                                      {"destroy", "", noTypes}};
const WlInterface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, keyboardRequests, 0, nullptr};
enum KeyboardRequest { Keymap = 0, Key = 1, Modifiers = 2, Destroy = 3 };

// The layout of xkbcommon's rule names, passed to keymapNewFromNames by pointer.
struct RuleNames {
    const char *rules, *model, *layout, *variant, *options;
};

// The few calls of libwayland-client and libxkbcommon the keyboard needs.
struct Libraries {
    // Handles of the two libraries, kept open for the rest of the process.
    void *wayland = nullptr, *xkb = nullptr;
    void *(*connectToFd)(int) = nullptr;
    void (*disconnect)(void *) = nullptr;
    int (*roundtrip)(void *) = nullptr;
    int (*flush)(void *) = nullptr;
    void *(*marshalConstructor)(void *, uint32_t, const WlInterface *, ...) = nullptr;
    void *(*marshalConstructorVersioned)(void *, uint32_t, const WlInterface *, uint32_t, ...) = nullptr;
    void (*marshal)(void *, uint32_t, ...) = nullptr;
    int (*addListener)(void *, void (**)(void), void *) = nullptr;
    void (*destroy)(void *) = nullptr;
    const WlInterface *registryInterface = nullptr, *seatInterface = nullptr;

    void *(*contextNew)(int) = nullptr;
    void (*contextUnref)(void *) = nullptr;
    void *(*keymapNewFromNames)(void *, const RuleNames *, int) = nullptr;
    void (*keymapUnref)(void *) = nullptr;
    char *(*keymapAsString)(void *, int) = nullptr;
    uint32_t (*minKeycode)(void *) = nullptr;
    uint32_t (*maxKeycode)(void *) = nullptr;
    int (*symsByLevel)(void *, uint32_t, uint32_t, uint32_t, const uint32_t **) = nullptr;
    uint32_t (*modIndex)(void *, const char *) = nullptr;

    // Looks each symbol up in turn, stopping at the first missing one; false when either library
    // or any symbol is missing.
    bool load()
    {
        if (connectToFd)
            return true;
        wayland = dlopen("libwayland-client.so.0", RTLD_NOW);
        xkb = dlopen("libxkbcommon.so.0", RTLD_NOW);
        if (!wayland || !xkb)
            return false;
        // Casts dlsym's result to the type of the pointer it fills, so each lookup needs no type
        // written out; data symbols such as wl_registry_interface go through it too.
        const auto get = [](void *lib, const char *name, auto &fn) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(wayland, "wl_display_connect_to_fd", connectToFd) && get(wayland, "wl_display_disconnect", disconnect)
               && get(wayland, "wl_display_roundtrip", roundtrip) && get(wayland, "wl_display_flush", flush)
               && get(wayland, "wl_proxy_marshal_constructor", marshalConstructor)
               && get(wayland, "wl_proxy_marshal_constructor_versioned", marshalConstructorVersioned)
               && get(wayland, "wl_proxy_marshal", marshal) && get(wayland, "wl_proxy_add_listener", addListener)
               && get(wayland, "wl_proxy_destroy", destroy) && get(wayland, "wl_registry_interface", registryInterface)
               && get(wayland, "wl_seat_interface", seatInterface) && get(xkb, "xkb_context_new", contextNew)
               && get(xkb, "xkb_context_unref", contextUnref)
               && get(xkb, "xkb_keymap_new_from_names", keymapNewFromNames)
               && get(xkb, "xkb_keymap_unref", keymapUnref) && get(xkb, "xkb_keymap_get_as_string", keymapAsString)
               && get(xkb, "xkb_keymap_min_keycode", minKeycode) && get(xkb, "xkb_keymap_max_keycode", maxKeycode)
               && get(xkb, "xkb_keymap_key_get_syms_by_level", symsByLevel)
               && get(xkb, "xkb_keymap_mod_get_index", modIndex);
    }
};

// One set of loaded functions shared by every keyboard, loaded by the first attach().
Libraries &lib()
{
    static Libraries l;
    return l;
}

// The globals the keyboard binds, found as the registry announces them.
struct Globals {
    void *registry = nullptr;
    void *seat = nullptr;
    void *manager = nullptr;
};

// Called for each global the registry announces during attach()'s roundtrip; binds the first
// wl_seat and the first manager through wl_registry.bind (opcode 0), whose arguments are the
// global's name, interface name, version 1 and null for the new id.
void global(void *data, void *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *g = static_cast<Globals *>(data);
    if (!g->seat && std::strcmp(interface, "wl_seat") == 0)
        g->seat = lib().marshalConstructorVersioned(registry, 0, lib().seatInterface, 1, name,
                                                    lib().seatInterface->name, 1, nullptr);
    else if (!g->manager && std::strcmp(interface, managerInterface.name) == 0 && version >= 1)
        g->manager = lib().marshalConstructorVersioned(registry, 0, &managerInterface, 1, name, managerInterface.name,
                                                       1, nullptr);
}

void globalRemove(void *, void *, uint32_t) {}

// The registry's events in their protocol order, handed to addListener as an array of function
// pointers.
struct RegistryListener {
    void (*global)(void *, void *, uint32_t, const char *, uint32_t);
    void (*globalRemove)(void *, void *, uint32_t);
};
const RegistryListener registryListener = {global, globalRemove};

constexpr int kKeymapTextV1 = 1;
constexpr int kKeymapFormatXkbV1 = 1;
// xkbcommon's key codes are evdev's plus 8.
constexpr unsigned kEvdevOffset = 8;

// Milliseconds of the monotonic clock, cut to 32 bits, as the protocol's key timestamps take them.
uint32_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

} // namespace

VirtualKeyboard::~VirtualKeyboard()
{
    detach();
}

QString VirtualKeyboard::attach(const QString &socket)
{
    detach();
    if (!lib().load())
        return QStringLiteral("libwayland-client or libxkbcommon is missing");
    // The path must leave room for a terminating zero, which the zeroed address supplies.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return QStringLiteral("no socket for the compositor");
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return QStringLiteral("cannot reach the compositor at %1").arg(socket);
    }
    // From here the display owns fd.
    m_display = lib().connectToFd(fd);
    if (!m_display) {
        ::close(fd);
        return QStringLiteral("cannot talk to the compositor");
    }
    // Filled by global() during the roundtrip below.
    Globals globals;
    // wl_display.get_registry
    globals.registry = m_registry = lib().marshalConstructor(m_display, 1, lib().registryInterface, nullptr);
    lib().addListener(m_registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener *>(&registryListener)),
                      &globals);
    // Returns once the compositor has answered, so every global it offers has been announced by
    // then.
    lib().roundtrip(m_display);
    m_seat = globals.seat;
    m_manager = globals.manager;
    // On this and later failures the proxies made so far stay in the members, where detach()
    // destroys them.
    if (!m_seat || !m_manager)
        return QStringLiteral("the compositor offers no seat or no virtual keyboards");

    void *context = lib().contextNew(0);
    // Rules evdev, model pc105, layout us, with no variant or options.
    const RuleNames names{"evdev", "pc105", "us", "", ""};
    m_keymap = context ? lib().keymapNewFromNames(context, &names, 0) : nullptr;
    if (context)
        lib().contextUnref(context);
    if (!m_keymap)
        return QStringLiteral("xkbcommon has no US keyboard layout (xkb-data installed?)");
    // The keymap as text; its size counts the terminating zero, which is written too.
    char *text = lib().keymapAsString(m_keymap, kKeymapTextV1);
    const size_t size = std::strlen(text) + 1;
    // A memory file, since the protocol passes the keymap as a descriptor and a size.
    const int memory = ::memfd_create("keymap", MFD_CLOEXEC);
    const bool written = memory >= 0 && ::write(memory, text, size) == ssize_t(size);
    std::free(text);
    if (!written)
        return QStringLiteral("cannot hand the keyboard layout over");

    // create_virtual_keyboard with the seat; the keymap request must follow before any key is
    // sent.
    m_keyboard = lib().marshalConstructor(m_manager, 0, &keyboardInterface, m_seat, nullptr);
    lib().marshal(m_keyboard, Keymap, kKeymapFormatXkbV1, memory, uint32_t(size));
    ::close(memory);
    // A negative result means the compositor reported an error on the connection.
    if (lib().roundtrip(m_display) < 0)
        return QStringLiteral("the compositor refused the virtual keyboard");
    return QString();
}

// Searches every key at level 0 before any at level 1, so a symbol typed without Shift is
// preferred; only the first group is looked at, and a level matches only when it holds exactly
// that one symbol.
bool VirtualKeyboard::keyFor(unsigned long keysym, unsigned &keycode, bool &shift) const
{
    for (int level = 0; level < 2; ++level) {
        for (uint32_t code = lib().minKeycode(m_keymap); code <= lib().maxKeycode(m_keymap); ++code) {
            const uint32_t *syms = nullptr;
            const int count = lib().symsByLevel(m_keymap, code, 0, uint32_t(level), &syms);
            if (count == 1 && syms[0] == keysym) {
                keycode = code;
                shift = level == 1;
                return true;
            }
        }
    }
    return false;
}

void VirtualKeyboard::key(unsigned keycode, bool down)
{
    // The state is 1 for a press and 0 for a release.
    lib().marshal(m_keyboard, Key, now(), uint32_t(keycode - kEvdevOffset), uint32_t(down ? 1 : 0));
}

void VirtualKeyboard::modifiers()
{
    // Sends depressed modifiers only; latched, locked and group stay zero.
    lib().marshal(m_keyboard, Modifiers, uint32_t(m_depressed), 0u, 0u, 0u);
}

QString VirtualKeyboard::tap(unsigned long keysym, const QList<unsigned long> &held)
{
    if (!m_keyboard)
        return QStringLiteral("no keyboard attached");
    constexpr unsigned long kShift = 0xffe1;
    unsigned code = 0;
    bool shift = false;
    if (!keyFor(keysym, code, shift))
        return QStringLiteral("no key for the symbol 0x%1").arg(keysym, 0, 16);
    // Shift is added once when the symbol sits at level 1 and the caller did not already hold it.
    QList<unsigned long> modifierKeys = held;
    if (shift && !modifierKeys.contains(kShift))
        modifierKeys << kShift;
    // A modifier key's key and the real modifier it sets.
    struct Down {
        unsigned code;
        unsigned mask;
    };
    QList<Down> down;
    // Every modifier key is checked before any key is sent, so an unknown one fails the tap
    // without leaving keys down.
    for (unsigned long m : modifierKeys) {
        const char *name = m == kShift ? "Shift" : m == 0xffe3 ? "Control" : m == 0xffe9 ? "Mod1" : nullptr;
        unsigned mcode = 0;
        bool unused = false;
        if (!name || !keyFor(m, mcode, unused))
            return QStringLiteral("no modifier key for 0x%1").arg(m, 0, 16);
        // The mask bit is the modifier's index in the keymap; index 0 gives mask 1.
        down.append({mcode, 1u << lib().modIndex(m_keymap, name)});
    }
    // A virtual keyboard says its modifiers itself, after their keys.
    for (const Down &d : down) {
        key(d.code, true);
        m_depressed |= d.mask;
        modifiers();
    }
    key(code, true);
    key(code, false);
    // Released in reverse order, each followed by the shrunken modifier mask, so m_depressed is
    // zero again at the end.
    for (auto d = down.crbegin(); d != down.crend(); ++d) {
        key(d->code, false);
        m_depressed &= ~d->mask;
        modifiers();
    }
    // Sends the queued requests without waiting; sync() waits for the compositor.
    lib().flush(m_display);
    return QString();
}

// keycode is in xkbcommon's numbering, as key() takes it, and goes without modifiers.
QString VirtualKeyboard::tapCode(unsigned keycode)
{
    if (!m_keyboard)
        return QStringLiteral("no keyboard attached");
    key(keycode, true);
    key(keycode, false);
    lib().flush(m_display);
    return QString();
}

void VirtualKeyboard::sync()
{
    if (m_display)
        lib().roundtrip(m_display);
}

// The keyboard's destroy request goes out before its proxy is freed; everything is nulled after,
// so a second call does nothing.
void VirtualKeyboard::detach()
{
    if (m_keyboard) {
        lib().marshal(m_keyboard, Destroy);
        lib().destroy(m_keyboard);
    }
    for (void *proxy : {m_manager, m_seat, m_registry})
        if (proxy)
            lib().destroy(proxy);
    if (m_display)
        lib().disconnect(m_display);
    if (m_keymap)
        lib().keymapUnref(m_keymap);
    m_keyboard = m_manager = m_seat = m_registry = m_display = m_keymap = nullptr;
    m_depressed = 0;
}
