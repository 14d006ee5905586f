// The host bridge on the desktop host: lookups found and not found, a static call handing out
// the activity object and instance calls on it, and wrong calls that must answer defaults.
#include "engine/bridge/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/bridge/desktop/DesktopHostBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace engine {
// Lets failed expectations show host values readably.
void PrintTo(const HostValue& value, std::ostream* out) { *out << value.toString(); }
} // namespace engine

using engine::DesktopHostBackend;
using engine::HostBridge;
using engine::HostMethodInfo;
using engine::HostObject;
using engine::HostValue;
using engine::Log;
using engine::LogLevel;
using ::testing::HasSubstr;

namespace {

// The path has slashes and neither the leading L nor the closing semicolon, while the signature
// below wraps the same path as L...; for an object type. Both spell the path out, so they must
// change together: a later test expects the result class parsed from kGetInstance to equal
// kActivity.
constexpr const char* kActivity = "com/example/host/AppActivity";
constexpr const char* kGetInstance = "()Lcom/example/host/AppActivity;";

// A host shaped like the game's activity: a static getInstance and a few instance methods.
class HostBridgeTest : public ::testing::Test {
protected:
    // The order matters. The sink goes in first so that the error from the early newObject is
    // captured, the host is filled through the raw pointer while the test still owns it, and only
    // then does the bridge take it over.
    void SetUp() override
    {
        // Lines with another tag are dropped, so tests can demand an exact number of bridge lines.
        // The lambda holds this fixture, which is why TearDown must take the sink out again.
        Log::setSink([this](LogLevel level, const std::string& tag, const std::string& message) {
            if (tag == "bridge") lines.push_back({level, message});
        });
        // The raw pointer is taken before the move near the end, because the unique_ptr is empty
        // afterwards. It stays valid only as long as the bridge keeps this backend.
        auto backend = std::make_unique<DesktopHostBackend>();
        host = backend.get();
        activity = host->newObject(kActivity); // unknown class yet: null, one error line
        EXPECT_TRUE(activity.isNull());
        host->registerClass(kActivity);
        activity = host->newObject(kActivity);
        // The handler reads activity through the fixture when it is called, so it hands out the
        // very object that tests compare against.
        host->registerStaticMethod(kActivity, "getInstance", kGetInstance,
                                   [this](const std::vector<HostValue>&) { return HostValue(activity); });
        host->registerMethod(kActivity, "isAdPlayable", "()Z",
                             [](HostObject, const std::vector<HostValue>&) { return HostValue(true); });
        host->registerMethod(kActivity, "GetLanguage", "()I",
                             [](HostObject, const std::vector<HostValue>&) { return HostValue(3); });
        // Recording the level shows that the handler ran and with what. A void method answers an
        // empty HostValue.
        host->registerMethod(kActivity, "winStatistics", "(I)V",
                             [this](HostObject, const std::vector<HostValue>& args) {
                                 wonLevels.push_back(args.at(0).asInt());
                                 return HostValue();
                             });
        // Three parameter types in one signature, with a result that depends on two of them: true
        // and 21 give 42, false and 21 give -21. The object argument is only passed, not read, so
        // a null object can be given too.
        host->registerMethod(kActivity, "pick", "(ZILcom/example/host/AppActivity;)I",
                             [](HostObject, const std::vector<HostValue>& args) {
                                 return HostValue(args[0].asBool() ? args[1].asInt() * 2 : -args[1].asInt());
                             });
        HostBridge::setBackend(std::move(backend));
        // Drops the line logged by the newObject call on the unknown class, so each test starts
        // with an empty list.
        lines.clear();
    }
    // Both the host's handlers and the sink hold a pointer to this fixture, so both have to be
    // gone before it is destroyed.
    void TearDown() override
    {
        HostBridge::setBackend(nullptr);
        Log::setSink({});
    }

    // Looks up instance methods of kActivity that are expected to exist. It uses EXPECT because
    // ASSERT needs a function returning void; after a failed lookup the caller still gets the
    // info, and the failure is already recorded.
    HostMethodInfo find(const char* name, const char* signature)
    {
        HostMethodInfo info;
        EXPECT_TRUE(HostBridge::getMethodInfo(info, kActivity, name, signature)) << name << signature;
        return info;
    }

    struct Line {
        LogLevel level;
        std::string message;
    };
    // Bridge lines since the last clear, oldest first.
    std::vector<Line> lines;
    DesktopHostBackend* host = nullptr; // owned by the bridge
    // The single AppActivity instance, used as call target and as the answer of getInstance.
    HostObject activity;
    // Levels passed to winStatistics in call order; an empty list means its handler never ran.
    std::vector<int> wonLevels;
};

TEST_F(HostBridgeTest, LookupsAnswerFoundOrNotFound)
{
    const struct {
        const char* classPath;
        const char* name;
        const char* signature;
        bool isStatic;
        const char* logged; // "" when found
    } cases[] = {
        {kActivity, "getInstance", kGetInstance, true, ""},
        {kActivity, "isAdPlayable", "()Z", false, ""},
        {kActivity, "winStatistics", "(I)V", false, ""},
        {"com/example/host/Missing", "getInstance", kGetInstance, true,
         "host class not found: com/example/host/Missing"},
        {kActivity, "showAD", "()V", false, "not found: com/example/host/AppActivity.showAD()V"},
        {kActivity, "isAdPlayable", "()I", false, "not found: com/example/host/AppActivity.isAdPlayable()I"},
        {kActivity, "winStatistics", "(I)V", true, "static method not found"},
        {kActivity, "getInstance", kGetInstance, false, "method not found"},
        {kActivity, "winStatistics", "(I", false, "no ')'"},
        {kActivity, "winStatistics", "(J)V", false, "type 'J' is not passed"},
        {kActivity, "winStatistics", "(V)V", false, "cannot be void"},
        {kActivity, "getInstance", "()Lcom/example;x", true, "text after the result"},
    };
    for (const auto& c : cases) {
        lines.clear();
        // A fresh info for each row, so isFound cannot still be true from an earlier successful
        // lookup.
        HostMethodInfo info;
        const bool found = c.isStatic ? HostBridge::getStaticMethodInfo(info, c.classPath, c.name, c.signature)
                                      : HostBridge::getMethodInfo(info, c.classPath, c.name, c.signature);
        const std::string label = std::string(c.name) + c.signature + (c.isStatic ? " static" : "");
        // The empty logged text doubles as the flag for an expected success.
        EXPECT_EQ(found, *c.logged == '\0') << label;
        EXPECT_EQ(info.isFound(), found) << label;
        if (found) {
            EXPECT_TRUE(lines.empty()) << label;
        } else {
            // ASSERT guards the index on the next line; a failure here ends the whole test, not
            // just this row.
            ASSERT_EQ(lines.size(), 1u) << label;
            EXPECT_THAT(lines[0].message, HasSubstr(c.logged)) << label;
        }
    }
    // A null class path must answer false rather than crash. Only the answer is checked here, not
    // the log.
    HostMethodInfo info;
    EXPECT_FALSE(HostBridge::getMethodInfo(info, nullptr, "x", "()V"));
}

TEST_F(HostBridgeTest, StaticCallHandsOutTheActivityForInstanceCalls)
{
    HostMethodInfo getInstance;
    ASSERT_TRUE(HostBridge::getStaticMethodInfo(getInstance, kActivity, "getInstance", kGetInstance));
    // The class is kept without the L and semicolon of the signature, so it can be compared with a
    // plain class path.
    EXPECT_EQ(getInstance.types.resultClass, kActivity);
    const HostObject self = HostBridge::callStatic(getInstance).asObject();
    ASSERT_FALSE(self.isNull());
    EXPECT_EQ(self, activity);
    EXPECT_EQ(host->getClassOf(self), kActivity);

    EXPECT_EQ(HostBridge::call(find("isAdPlayable", "()Z"), self), HostValue(true));
    EXPECT_EQ(HostBridge::call(find("GetLanguage", "()I"), self), HostValue(3));
    EXPECT_EQ(HostBridge::call(find("winStatistics", "(I)V"), self, {12}), HostValue());
    EXPECT_EQ(wonLevels, std::vector<int>{12});
    const HostMethodInfo pick = find("pick", "(ZILcom/example/host/AppActivity;)I");
    // A null object is accepted where the signature names a class; the true flag doubles 21 to 42.
    EXPECT_EQ(HostBridge::call(pick, self, {true, 21, HostObject()}).asInt(), 42);
    EXPECT_EQ(HostBridge::call(pick, self, {false, 21, self}).asInt(), -21);
    EXPECT_TRUE(lines.empty());

    const auto& log = host->getCallLog();
    // Only calls are logged, not the lookups made by find. The order is getInstance, isAdPlayable,
    // GetLanguage, winStatistics and pick twice, which makes winStatistics entry 3. Adding a call
    // above shifts these indices.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].methodName, "getInstance");
    EXPECT_TRUE(log[0].isStatic);
    EXPECT_EQ(log[0].result, HostValue(activity));
    EXPECT_EQ(log[3].methodName, "winStatistics");
    EXPECT_EQ(log[3].signature, "(I)V");
    EXPECT_EQ(log[3].target, self);
    EXPECT_EQ(log[3].args, std::vector<HostValue>{12});
    EXPECT_EQ(host->callsOf("pick").size(), 2u);
    host->clearCallLog();
    EXPECT_TRUE(host->getCallLog().empty());
}

// Each wrong call must give the default of the declared result type (0, false, a null object or
// nothing) and exactly one error line, and must stop before the handler unless the handler itself
// is at fault.
TEST_F(HostBridgeTest, WrongCallsAreErrorsWithDefaultResults)
{
    // Declared to return a boolean but answers an int, so the fault can show only after the
    // handler has run.
    host->registerMethod(kActivity, "lies", "()Z",
                         [](HostObject, const std::vector<HostValue>&) { return HostValue(1); });
    // The written return type is needed: a body that only throws would be deduced as void, which
    // does not fit a handler returning HostValue.
    host->registerMethod(kActivity, "throws", "()I", [](HostObject, const std::vector<HostValue>&) -> HostValue {
        throw std::runtime_error("host is gone");
    });
    // A real object of a registered class, so the call fails on the class mismatch and not on an
    // unknown object.
    host->registerClass("com/example/host/Other");
    const HostObject other = host->newObject("com/example/host/Other");
    HostMethodInfo getInstance;
    ASSERT_TRUE(HostBridge::getStaticMethodInfo(getInstance, kActivity, "getInstance", kGetInstance));
    const HostMethodInfo winStatistics = find("winStatistics", "(I)V");
    const HostMethodInfo language = find("GetLanguage", "()I");
    HostMethodInfo notFound;
    HostBridge::getMethodInfo(notFound, kActivity, "showAD", "()V");
    HostMethodInfo missingIsAd;
    HostBridge::getMethodInfo(missingIsAd, kActivity, "isAdPlayable", "()I");

    const struct {
        const char* label;
        // Wrapped in a function so that the call, and any find inside it, runs in the loop after
        // the logs are cleared.
        std::function<HostValue()> call;
        HostValue expected;
        const char* logged;
        // Also the expected size of the call log: a call refused beforehand leaves no entry, while
        // one whose handler throws or answers the wrong type leaves one.
        bool handlerRuns;
    } cases[] = {
        {"too few arguments", [&] { return HostBridge::call(winStatistics, activity); }, HostValue(), "takes 1", false},
        {"too many", [&] { return HostBridge::call(language, activity, {1}); }, HostValue(0), "given 1", false},
        {"bool for int", [&] { return HostBridge::call(winStatistics, activity, {true}); }, HostValue(),
         "argument 1 is bool true", false},
        {"static as instance", [&] { return HostBridge::call(getInstance, activity); }, HostValue(HostObject()),
         "static method called on an object", false},
        {"instance as static", [&] { return HostBridge::callStatic(language); }, HostValue(0), "without one", false},
        {"null target", [&] { return HostBridge::call(language, HostObject()); }, HostValue(0), "no target", false},
        {"target of another class", [&] { return HostBridge::call(language, other); }, HostValue(0),
         "is a com/example/host/Other", false},
        {"made-up target", [&] { return HostBridge::call(language, HostObject(&lines)); }, HostValue(0),
         "no object of the desktop host", false},
        {"not found", [&] { return HostBridge::call(notFound, activity); }, HostValue(), "not found", false},
        {"not found, int", [&] { return HostBridge::call(missingIsAd, activity); }, HostValue(0), "not found", false},
        {"wrong result type", [&] { return HostBridge::call(find("lies", "()Z"), activity); }, HostValue(false),
         "answered int 1, expected bool", true},
        {"handler throws", [&] { return HostBridge::call(find("throws", "()I"), activity); }, HostValue(0),
         "host is gone", true},
    };
    for (const auto& c : cases) {
        lines.clear();
        host->clearCallLog();
        EXPECT_EQ(c.call(), c.expected) << c.label;
        ASSERT_EQ(lines.size(), 1u) << c.label;
        EXPECT_EQ(lines[0].level, LogLevel::Error) << c.label;
        EXPECT_THAT(lines[0].message, HasSubstr(c.logged)) << c.label;
        EXPECT_EQ(host->getCallLog().size(), c.handlerRuns ? 1u : 0u) << c.label;
    }
    // Two rows call winStatistics with wrong arguments, and neither may reach its handler.
    EXPECT_TRUE(wonLevels.empty());

    // A method found on a host that has since been replaced is refused, not followed.
    HostBridge::setBackend(nullptr);
    // The bridge owned the host, so the pointer must not be used after the backend is removed.
    host = nullptr;
    lines.clear();
    EXPECT_EQ(HostBridge::call(language, activity), HostValue(0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].message, HasSubstr("replaced"));
    // The same lookup succeeded at the start of this test; without the desktop host it finds
    // nothing.
    EXPECT_FALSE(HostBridge::getStaticMethodInfo(getInstance, kActivity, "getInstance", kGetInstance));
}

TEST_F(HostBridgeTest, HandlersMayCallTheHostAgain)
{
    // Like a rewarded video that reports back through another host method while it runs.
    host->registerMethod(kActivity, "watchVideo", "()V", [this](HostObject self, const std::vector<HostValue>&) {
        HostBridge::call(find("winStatistics", "(I)V"), self, {7});
        HostBridge::setBackend(nullptr); // refused while a call is running
        return HostValue();
    });
    EXPECT_EQ(HostBridge::call(find("watchVideo", "()V"), activity), HostValue());
    EXPECT_EQ(wonLevels, std::vector<int>{7});
    // The outer call is logged before its handler runs, so watchVideo comes first although
    // winStatistics finishes earlier.
    ASSERT_EQ(host->getCallLog().size(), 2u);
    EXPECT_EQ(host->getCallLog()[0].methodName, "watchVideo");
    EXPECT_EQ(host->getCallLog()[1].methodName, "winStatistics");
    EXPECT_STREQ(HostBridge::getBackend().getName(), "desktop");
    // Comparing addresses shows that the same host is still installed, not merely another one with
    // the same name.
    EXPECT_EQ(&HostBridge::getBackend(), host);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].message, HasSubstr("cannot be replaced"));
}

} // namespace
