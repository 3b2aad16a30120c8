#include "platform/keys/KeymapTimeline.h"

#include <QtTest>

// Which keyboard map, and which symbol of a key, was in force when a key was
// typed, as the display's maps come and go: whole maps, and spare key codes
// given a character for a moment as typing tools do.

namespace {

using ui::KeymapTimeline;

constexpr std::uint32_t kShift = 1u << 0;
constexpr std::uint32_t kLock = 1u << 1;
constexpr std::uint32_t kGroup2 = 1u << 13;

std::shared_ptr<const std::string> text(const char *name)
{
    return std::make_shared<const std::string>(name);
}

KeymapTimeline::Keys keys(std::uint8_t first, std::uint8_t perCode, std::vector<std::uint32_t> symbols)
{
    KeymapTimeline::Keys k;
    k.first = first;
    k.perCode = perCode;
    k.symbols = std::move(symbols);
    return k;
}

// What key 248, typed at `time`, is read with: the map's name and, where an
// answer for the code gives its symbols, the symbol.
QString seen(const KeymapTimeline &timeline, std::uint32_t time, std::uint32_t state = 0)
{
    const KeymapTimeline::InForce inForce = timeline.at(time, 248);
    std::uint32_t symbol = 0;
    const QString map = inForce.map.text ? QString::fromStdString(*inForce.map.text) : QStringLiteral("none");
    if (!KeymapTimeline::symbolOf(inForce, 248, state, symbol))
        return map;
    return map + QStringLiteral("+%1").arg(symbol, 0, 16);
}

// A timeline made of a script of what the watch takes and files, in order:
// "new@T" a notice of a new map at display time T; "b@T" one of key 248
// (b's code) given other symbols; "x@T" one of key 249; "map:NAME:F-T" a
// whole map fetched after the notice of place F and before the one after
// place T; "keys:S:P" key 248's symbols right after the notice of place P
// (S: a character, its symbol, and the upper case one; 0: none). Places
// count the notices from 1.
KeymapTimeline timelineOf(const QString &script)
{
    KeymapTimeline timeline;
    std::uint64_t places = 0;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList at = step.split(QLatin1Char('@'));
        const QStringList parts = step.split(QLatin1Char(':'));
        if (at.size() == 2) {
            const std::uint32_t time = at.at(1).toUInt(nullptr, 0);
            const bool newMap = at.at(0) == QLatin1String("new");
            const std::uint8_t code = at.at(0) == QLatin1String("x") ? 249 : 248;
            timeline.addNotice(++places, time, newMap, newMap ? 0 : code, newMap ? 0 : 1);
        } else if (parts.at(0) == QLatin1String("map")) {
            const QStringList range = parts.at(2).split(QLatin1Char('-'));
            timeline.addMap(range.at(0).toULongLong(), range.at(1).toULongLong(),
                            std::make_shared<const std::string>(parts.at(1).toStdString()));
        } else {
            const char32_t c = parts.at(1).toUcs4().value(0);
            const std::uint32_t symbol = c == U'0' ? 0 : c < 0x100 ? c : 0x1000000 | c;
            const std::uint32_t upper = c == U'0' ? 0 : c < 0x100 ? QChar::toUpper(c) : symbol;
            timeline.addKeys(parts.at(2).toULongLong(), keys(248, 2, {symbol, upper}));
        }
    }
    return timeline;
}

} // namespace

class tst_KeymapTimeline : public QObject {
    Q_OBJECT
private slots:
    // Which map and which symbol of b's key code a key is read with, as
    // the watch takes notices and files answers in the order they come: an
    // answer is of its place among the notices, and holds for a key code
    // while no notice changed that code (a new map: every code). Never with
    // a state of after the key.
    void keyReadWith_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // A spare key code given "２", taken back, given "０", then a new
        // map: each answer on time.
        QTest::newRow("a spare code's characters, then a new map")
            << "map:us:0-0 b@200 keys:２:1 b@210 keys:0:2 b@220 keys:０:3 new@300 map:ru:4-4"
            << "50=us 100=us 200=us+100ff12 205=us+100ff12 215=us+0 250=us+100ff10 300=ru 100000=ru";
        QTest::newRow("a key of the moment of a notice comes after it")
            << "map:us:0-0 new@100 map:de:1-1 b@200 keys:q:2" << "99=us 100=de 199=de 200=de+71";
        // The layout switched to German (new@100), then b's code given q
        // (b@200) and given b back (b@260), with keys typed between.
        QTest::newRow("switch's map fetched before the code changes")
            << "map:us:0-0 new@100 map:de:1-1 b@200 keys:q:2 b@260 keys:b:3"
            << "150=de 230=de+71 300=de+62";
        QTest::newRow("switch's map fetched after both changes")
            << "map:us:0-0 new@100 b@200 keys:q:2 b@260 keys:b:3 map:de:1-3" << "150=us 230=de+71 300=de+62";
        // The whole map took the second change with it (b's code giving q),
        // filed before the key's own answer came: not the map of the key
        // typed between the switch and the change.
        QTest::newRow("switch's map holding a later change, filed first")
            << "map:us:0-0 new@100 b@200 map:de:1-2 keys:q:2 b@260 keys:b:3" << "150=us 230=de+71 300=de+62";
        QTest::newRow("switch's map fetched while the code held q")
            << "map:us:0-0 new@100 b@200 keys:q:2 map:de:2-2 b@260 keys:b:3" << "150=us 230=de 300=de+62";
        // The answer for q came after the code was given b back: q is lost
        // (the server keeps no map it has left); the key between reads the
        // state of before, never the later b.
        QTest::newRow("the change's answer of after the next one")
            << "map:us:0-0 new@100 map:de:1-1 b@200 b@260 keys:b:3" << "150=de 230=de 300=de+62";
        // A spare code given "a", taken back, given "c": the map fetched
        // while it held "a"; the answer for "c" came after it was taken back
        // (at 320): the key is read with the newest state known from before
        // it, not with the map's "a".
        QTest::newRow("a character's answer late: the newest state before the key")
            << "map:us:0-0 new@100 b@150 keys:a:2 map:de:1-2 b@200 keys:0:3 b@300 b@320 keys:0:5"
            << "160=de+61 250=de+0 310=de+0 400=de+0";
        QTest::newRow("another code's change leaves the map whole for b")
            << "map:us:0-0 new@100 map:de:1-1 x@200 b@260 keys:q:3" << "230=de 300=de+71";
        QTest::newRow("a change before the switch, the switch's map filed first")
            << "map:us:0-0 b@50 new@100 map:de:2-2 keys:q:1" << "60=us+71 150=de";
        // Two new maps: a map fetched across the second is of either.
        QTest::newRow("two new maps, one fetch across both")
            << "map:us:0-0 new@100 new@200 map:ru:1-2" << "150=us 250=ru";
        QTest::newRow("two new maps, each fetched")
            << "map:us:0-0 new@100 map:de:1-1 new@200 map:ru:2-2" << "150=de 250=ru";
        QTest::newRow("a new map not fetched yet: the one before, with b's answer")
            << "map:us:0-0 new@100 b@200 keys:q:2" << "150=us 230=us+71";
        // The display's clock wraps after 49 days.
        QTest::newRow("the clock wraps")
            << "map:us:0-0 new@0xfffffff0 map:ru:1-1 b@0x10 keys:q:2" << "0xfffffff8=ru 0x5=ru 0x10=ru+71";
    }
    void keyReadWith()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const KeymapTimeline timeline = timelineOf(script);
        QStringList read;
        for (const QString &key : expected.split(QLatin1Char(' ')))
            read << key.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')
                        + seen(timeline, key.section(QLatin1Char('='), 0, 0).toUInt(nullptr, 0));
        QCOMPARE(read.join(QLatin1Char(' ')), expected);
    }

    void symbolByLevelAndGroup_data()
    {
        QTest::addColumn<std::vector<std::uint32_t>>("symbols");
        QTest::addColumn<std::uint32_t>("state");
        QTest::addColumn<QString>("expected");
        const std::vector<std::uint32_t> two{0x61, 0x41, 0x6c6, 0x6e6}; // a A, ф Ф
        QTest::newRow("plain") << two << 0u << "+61";
        QTest::newRow("shifted") << two << kShift << "+41";
        QTest::newRow("caps lock") << two << kLock << "+41";
        QTest::newRow("second group") << two << kGroup2 << "+6c6";
        QTest::newRow("second group shifted") << two << (kGroup2 | kShift) << "+6e6";
        const std::vector<std::uint32_t> one{0x100ff12, 0, 0, 0};
        QTest::newRow("no shifted symbol: the plain one") << one << kShift << "+100ff12";
        QTest::newRow("no second group: the first") << one << kGroup2 << "+100ff12";
        QTest::newRow("no symbol at all") << std::vector<std::uint32_t>{0, 0, 0, 0} << 0u << "+0";
    }
    void symbolByLevelAndGroup()
    {
        QFETCH(std::vector<std::uint32_t>, symbols);
        QFETCH(std::uint32_t, state);
        QFETCH(QString, expected);
        KeymapTimeline timeline;
        timeline.addMap(0, 0, text(""));
        timeline.addNotice(1, 10, false, 248, 1);
        timeline.addKeys(1, keys(248, 4, symbols));
        QCOMPARE(seen(timeline, 20, state), expected);
    }

    // Which map notices are a few keys given other symbols, fetched alone
    // at once, and which a new map, fetched whole (which takes a busy
    // machine longer than a typing tool keeps a key code's character).
    void fewKeysOrANewMap_data()
    {
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("keyCodes");
        QTest::addColumn<bool>("few");
        // The parts: key types 1, symbols 2, modifier map 4, explicit 8,
        // actions 16, behaviours 32, virtual modifiers 64 and their map 128.
        QTest::newRow("a key code's symbols") << 2 << 1 << true;
        QTest::newRow("symbols with their actions (a core change)") << (2 | 16) << 1 << true;
        QTest::newRow("symbols, types, actions, behaviours") << (1 | 2 | 8 | 16 | 32) << 8 << true;
        QTest::newRow("more key codes than a few") << 2 << 9 << false;
        QTest::newRow("no key code's symbols") << 16 << 0 << false;
        QTest::newRow("the modifier map too") << (2 | 4) << 1 << false;
        QTest::newRow("virtual modifiers too") << (2 | 64) << 1 << false;
    }
    void fewKeysOrANewMap()
    {
        QFETCH(int, changed);
        QFETCH(int, keyCodes);
        QFETCH(bool, few);
        QCOMPARE(KeymapTimeline::fewKeysChanged(std::uint16_t(changed), std::uint8_t(keyCodes)), few);
    }

    // Whether the map notices the key watch has dealt with cover those the
    // program has seen, so that a key is read only once the maps it may be
    // typed with are known: notices of one millisecond (a spare key code's
    // character taken back and the next one given at once) are counted.
    void noticesDealtWith_data()
    {
        QTest::addColumn<std::vector<std::uint32_t>>("handled");
        QTest::addColumn<std::vector<std::uint32_t>>("seen");
        QTest::addColumn<bool>("covered");
        using T = std::vector<std::uint32_t>;
        QTest::newRow("none seen") << T{} << T{} << true;
        QTest::newRow("one seen, none dealt with") << T{} << T{100} << false;
        QTest::newRow("the same one") << T{90, 100} << T{90, 100} << true;
        QTest::newRow("a later one dealt with") << T{100, 105} << T{100} << true;
        QTest::newRow("a later one seen") << T{100} << T{100, 105} << false;
        QTest::newRow("two of one moment seen, the first dealt with") << T{90, 100} << T{90, 100, 100} << false;
        QTest::newRow("two of one moment, both dealt with") << T{100, 100} << T{90, 100, 100} << true;
        QTest::newRow("two of one moment, then a later one") << T{100, 100, 101} << T{100, 100} << true;
        QTest::newRow("the clock wrapped") << T{0xfffffff0u, 0x5u} << T{0xfffffff0u} << true;
        QTest::newRow("the clock wrapped, the later one seen") << T{0xfffffff0u} << T{0xfffffff0u, 0x5u} << false;
    }
    void noticesDealtWith()
    {
        QFETCH(std::vector<std::uint32_t>, handled);
        QFETCH(std::vector<std::uint32_t>, seen);
        QFETCH(bool, covered);
        KeymapTimeline::Notices watch, program;
        for (std::uint32_t time : handled)
            watch.add(time);
        for (std::uint32_t time : seen)
            program.add(time);
        QCOMPARE(watch.cover(program), covered);
    }

    // Which map notices a request for a key code's symbols answers: those
    // the server sent before it dealt with the request (by the sequence
    // number each event comes with, the last request dealt with, low 16
    // bits), so that the symbols it gets are kept as of the last of them.
    void noticeBeforeTheRequest_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<uint>("request");
        QTest::addColumn<bool>("before");
        QTest::newRow("sent after the request before it") << 41 << 42u << true;
        QTest::newRow("sent after the request itself") << 42 << 42u << false;
        QTest::newRow("sent after a later request") << 43 << 42u << false;
        QTest::newRow("the request's number past 16 bits") << 0x0041 << 0x30042u << true;
        QTest::newRow("the number wrapped between them") << 0xffff << 0x20000u << true;
        QTest::newRow("the number wrapped, sent after") << 0x0000 << 0x20000u << false;
    }
    void noticeBeforeTheRequest()
    {
        QFETCH(int, event);
        QFETCH(uint, request);
        QFETCH(bool, before);
        QCOMPARE(KeymapTimeline::sentBefore(std::uint16_t(event), request), before);
    }

    // Only the key codes a change covers take its symbols; a change of
    // several keys gives each its own.
    void onlyTheChangedCodes()
    {
        KeymapTimeline timeline;
        timeline.addMap(0, 0, text("us"));
        timeline.addNotice(1, 10, false, 246, 3);
        timeline.addKeys(1, keys(246, 2, {0x31, 0x31, 0x32, 0x32, 0x33, 0x33}));
        std::uint32_t symbol = 0;
        for (std::uint32_t code : {245u, 249u})
            QVERIFY(!KeymapTimeline::symbolOf(timeline.at(20, code), code, 0, symbol));
        QVERIFY(KeymapTimeline::symbolOf(timeline.at(20, 247), 247, 0, symbol));
        QCOMPARE(symbol, 0x32u);
        QVERIFY(KeymapTimeline::symbolOf(timeline.at(20, 248), 248, 0, symbol));
        QCOMPARE(symbol, 0x33u);
    }
};

QTEST_APPLESS_MAIN(tst_KeymapTimeline)
#include "tst_keymaptimeline.moc"
