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

KeymapTimeline::Keys keys(std::uint32_t since, std::uint8_t first, std::uint8_t perCode,
                          std::vector<std::uint32_t> symbols)
{
    KeymapTimeline::Keys k;
    k.since = since;
    k.first = first;
    k.perCode = perCode;
    k.symbols = std::move(symbols);
    return k;
}

// The map's name at `time` and the symbol of key 248 then (-1: no change
// since the map gives it one).
QString seen(const KeymapTimeline &timeline, std::uint32_t time, std::uint32_t state = 0)
{
    const KeymapTimeline::InForce inForce = timeline.at(time);
    std::uint32_t symbol = 0;
    const QString map = inForce.map.text ? QString::fromStdString(*inForce.map.text) : QStringLiteral("none");
    if (!KeymapTimeline::symbolOf(inForce, 248, state, symbol))
        return map;
    return map + QStringLiteral("+%1").arg(symbol, 0, 16);
}

} // namespace

class tst_KeymapTimeline : public QObject {
    Q_OBJECT
private slots:
    void mapAtTheKeysTime_data()
    {
        QTest::addColumn<std::uint32_t>("time");
        QTest::addColumn<QString>("expected");
        // us from 100, a spare key code given "２" at 200 and taken back at
        // 210, "０" at 220, ru from 300 (the spare code's "０" not kept).
        QTest::newRow("before anything known: the oldest") << 50u << "us";
        QTest::newRow("the map's own moment") << 100u << "us";
        QTest::newRow("the moment a character is given") << 200u << "us+100ff12";
        QTest::newRow("while it holds it") << 205u << "us+100ff12";
        QTest::newRow("taken back") << 215u << "us+0";
        QTest::newRow("the next character") << 250u << "us+100ff10";
        QTest::newRow("a new map ends the changes before it") << 300u << "ru";
        QTest::newRow("long after") << 100000u << "ru";
    }
    void mapAtTheKeysTime()
    {
        QFETCH(std::uint32_t, time);
        QFETCH(QString, expected);
        KeymapTimeline timeline;
        timeline.addMap(100, text("us"));
        timeline.addKeys(keys(200, 248, 2, {0x100ff12, 0x100ff12}));
        timeline.addKeys(keys(210, 248, 2, {0, 0}));
        timeline.addKeys(keys(220, 248, 2, {0x100ff10, 0x100ff10}));
        timeline.addMap(300, text("ru"));
        QCOMPARE(seen(timeline, time), expected);
    }

    // The display's clock wraps after 49 days: a map from just before the
    // wrap is in force just after it.
    void timeWraps()
    {
        KeymapTimeline timeline;
        timeline.addMap(0xfffffff0u, text("us"));
        timeline.addMap(0x10u, text("ru"));
        QCOMPARE(seen(timeline, 0xfffffff8u), QStringLiteral("us"));
        QCOMPARE(seen(timeline, 0x5u), QStringLiteral("us"));
        QCOMPARE(seen(timeline, 0x10u), QStringLiteral("ru"));
    }

    // A change and a new map of the same moment: the one that came later
    // holds.
    void sameMomentInOrderOfComing()
    {
        KeymapTimeline timeline;
        timeline.addMap(100, text("us"));
        timeline.addKeys(keys(200, 248, 2, {0x61, 0x41}));
        timeline.addMap(200, text("ru"));
        QCOMPARE(seen(timeline, 200), QStringLiteral("ru"));
        timeline.addKeys(keys(200, 248, 2, {0x62, 0x42}));
        QCOMPARE(seen(timeline, 200), QStringLiteral("ru+62"));
    }

    // A map fetched after a few keys' change and kept as of it (it may hold
    // those keys' symbols of any later moment): the change holds on it,
    // though it was kept first.
    void mapKeptUnderAChange()
    {
        KeymapTimeline timeline;
        timeline.addMap(100, text("us"));
        timeline.addKeys(keys(200, 248, 2, {0x61, 0x41}));
        timeline.addKeys(keys(210, 248, 2, {0, 0}));
        timeline.addMap(200, text("de"), true);
        QCOMPARE(seen(timeline, 199), QStringLiteral("us"));
        QCOMPARE(seen(timeline, 200), QStringLiteral("de+61"));
        QCOMPARE(seen(timeline, 210), QStringLiteral("de+0"));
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
        timeline.addMap(0, text(""));
        timeline.addKeys(keys(10, 248, 4, symbols));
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

    // A whole map takes longer to fetch than a few keys' change: a change
    // told of after the map's moment, kept before the map was, still holds
    // on the map from its own moment on; one from before the map's moment
    // does not (the map fetched after it holds it).
    void changeKeptBeforeTheMapItFollows_data()
    {
        QTest::addColumn<std::uint32_t>("time");
        QTest::addColumn<QString>("expected");
        // us from 0; key 248 given "a" at 120 and "b" at 140, each kept at
        // once; the map de kept after both, as of 130.
        QTest::newRow("the change before the map") << 125u << "us+61";
        QTest::newRow("the map holds the change before it") << 130u << "de";
        QTest::newRow("the change after the map, kept before it") << 140u << "de+62";
        QTest::newRow("long after") << 1000u << "de+62";
    }
    void changeKeptBeforeTheMapItFollows()
    {
        QFETCH(std::uint32_t, time);
        QFETCH(QString, expected);
        KeymapTimeline timeline;
        timeline.addMap(0, text("us"));
        timeline.addKeys(keys(120, 248, 2, {0x61, 0x41}));
        timeline.addKeys(keys(140, 248, 2, {0x62, 0x42}));
        timeline.addMap(130, text("de"));
        QCOMPARE(seen(timeline, time), expected);
    }

    // Only the key codes a change covers take its symbols; a change of
    // several keys gives each its own.
    void onlyTheChangedCodes()
    {
        KeymapTimeline timeline;
        timeline.addMap(0, text("us"));
        timeline.addKeys(keys(10, 246, 2, {0x31, 0x31, 0x32, 0x32, 0x33, 0x33}));
        const KeymapTimeline::InForce inForce = timeline.at(20);
        std::uint32_t symbol = 0;
        QVERIFY(!KeymapTimeline::symbolOf(inForce, 245, 0, symbol));
        QVERIFY(KeymapTimeline::symbolOf(inForce, 247, 0, symbol));
        QCOMPARE(symbol, 0x32u);
        QVERIFY(KeymapTimeline::symbolOf(inForce, 248, 0, symbol));
        QCOMPARE(symbol, 0x33u);
        QVERIFY(!KeymapTimeline::symbolOf(inForce, 249, 0, symbol));
    }
};

QTEST_APPLESS_MAIN(tst_KeymapTimeline)
#include "tst_keymaptimeline.moc"
