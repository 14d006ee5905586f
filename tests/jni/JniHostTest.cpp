// The game library in a real Java VM: the VM loads the library (JNI_OnLoad puts the host bridge
// on it), the three exported functions are called from Java, and the game's calls to the host
// activity arrive in the Java stand-in, which calls back into the game as a phone's host does.
#include "HeadlessSession.h"
#include "app/AppEntry.h"
#include "bridge/LanguageData.h"
#include "engine/bridge/HostBridge.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "menus/MainLayer.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

// The Java VM keeps memory the leak checker cannot see it holding; tests/lsan.supp lists it, and
// this makes a sanitizer build read that file however the test is started (LSAN_OPTIONS wins).
extern "C" const char* __lsan_default_options() { return "suppressions=" ORBVOLLEY_LSAN_SUPPRESSIONS; }

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kActivity = "com/quillon/orbvolley/free/AppActivity";
constexpr const char* kNatives = "com/quillon/orbvolley/free/Contstdata";

// One VM for the process (a process can make only one).
JNIEnv* javaEnv()
{
    static JNIEnv* env = [] {
        static std::string classPath = std::string("-Djava.class.path=") + ORBVOLLEY_HOST_CLASSES;
        static std::string library = std::string("-Dorbvolley.native=") + ORBVOLLEY_NATIVE_LIBRARY;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = library.data();
        options[2].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* e = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        return e;
    }();
    return env;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = javaEnv();
        ASSERT_NE(env, nullptr) << "no Java VM";
        // The library entry starts the game itself; the VM's loading put the bridge on JNI.
        HeadlessSession::Options o;
        o.designResolution = false;
        o.startGame = false;
        session.emplace(o);
        frameLoop = session->frameLoop();
        activity = env->FindClass(kActivity);
        natives = env->FindClass(kNatives);
        ASSERT_TRUE(activity && natives);
    }
    void TearDown() override
    {
        ASSERT_FALSE(env->ExceptionCheck());
        session.reset();
    }

    // A static native of the host class, called from Java's side of the fence.
    void callNative(const char* name, const char* signature, jvalue argument)
    {
        jmethodID m = env->GetStaticMethodID(natives, name, signature);
        ASSERT_NE(m, nullptr) << name;
        env->CallStaticVoidMethodA(natives, m, &argument);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }
    // What the activity was asked since the last look.
    std::string takeCalls()
    {
        jmethodID m = env->GetStaticMethodID(activity, "takeCalls", "()Ljava/lang/String;");
        auto* text = static_cast<jstring>(env->CallStaticObjectMethod(activity, m));
        if (env->ExceptionCheck() || !text) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            return "<no answer>";
        }
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string out = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return out;
    }
    void setStatic(const char* field, const char* type, jvalue value)
    {
        jfieldID f = env->GetStaticFieldID(activity, field, type);
        ASSERT_NE(f, nullptr);
        if (type[0] == 'Z') env->SetStaticBooleanField(activity, f, value.z);
        else env->SetStaticIntField(activity, f, value.i);
    }

    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) frameLoop->mainLoop(kFrame);
    }
    void tap(const Node* node)
    {
        const Size s = node->getContentSize();
        const Vec2 at = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, at);
        frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 1, at);
    }
    template <class T>
    static std::vector<T*> findAll(const Node* root)
    {
        std::vector<T*> out;
        std::function<void(const Node*)> walk = [&](const Node* n) {
            for (Node* child : n->getChildren()) {
                if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
                walk(child);
            }
        };
        walk(root);
        return out;
    }

    JNIEnv* env = nullptr;
    jclass activity = nullptr, natives = nullptr;
    std::optional<HeadlessSession> session;
    FrameLoop* frameLoop = nullptr;
};

TEST_F(JniHostTest, ExportsAndHostCallsCrossTheVm)
{
    // Java calls the game first: loading the host class loads the library into the VM.
    jvalue rated{};
    rated.z = JNI_TRUE;
    callNative("saveRateData", "(Z)V", rated);
    EXPECT_STREQ(HostBridge::getBackend().getName(), "jni");
    EXPECT_TRUE(KeyValueStore::shared().getBoolForKey("IS_RATE", false));
    takeCalls();

    // The game starts through its library entry and reaches the main menu.
    orbvolley_app_init(env, nullptr);
    Application* app = Application::getInstance();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    run(130);
    Scene* scene = frameLoop->getRunningScene();
    ASSERT_NE(dynamic_cast<MainLayer*>(scene->getChildren().front()), nullptr);

    // The shop asks the activity whether a video is there; the free-coins button has it
    // played, and the activity grants 40 coins back through addCoins, into the open shop.
    tap(findAll<MenuItemImage>(scene->getChildren().front())[2]);
    run(1);
    auto* shop = dynamic_cast<ShopMain*>(scene->getChildByTag(ShopMain::TAG_SHOP_LAYER));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(takeCalls(), "isAdPlayable");
    const auto shopButtons = findAll<MenuItemImage>(shop);
    EXPECT_EQ(shopButtons.back()->getNormalImagePath(), "shop/Shop_GetFree.png");
    tap(shopButtons.back());
    EXPECT_EQ(takeCalls(), "isAdPlayable,watchVideo");
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 140);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "*140");

    // Every other host call, with its argument; the language answer keeps its low 8 bits.
    LanguageData* host = LanguageData::getInstance();
    host->winStatistics(3);
    host->overStatistics(4);
    host->showAD();
    host->SignSuccee();
    host->potScore(77);
    EXPECT_EQ(host->getLanguage(), 2);
    EXPECT_EQ(takeCalls(), "winStatistics 3,overStatistics 4,showAD,SignSuccee,potScore 77,GetLanguage");

    // A host that throws: the call is dropped, the VM is left clean, the next call works.
    host->potScore(-1);
    EXPECT_FALSE(env->ExceptionCheck());
    host->potScore(5);
    EXPECT_EQ(takeCalls(), "potScore 5");

    // The rating round trip: asked while not rated; the dialog stores the flag through
    // saveRateData, and then it is not asked again.
    rated.z = JNI_FALSE;
    callNative("saveRateData", "(Z)V", rated);
    host->Rate();
    EXPECT_EQ(takeCalls(), "showRateDialog");
    EXPECT_TRUE(host->getRate());
    host->Rate();
    EXPECT_EQ(takeCalls(), "");

    jvalue no{};
    no.z = JNI_FALSE;
    setStatic("adPlayable", "Z", no);
    EXPECT_FALSE(host->isAdPlayable());
    jvalue yes{};
    yes.z = JNI_TRUE;
    setStatic("adPlayable", "Z", yes);
    takeCalls();

    // Coins straight from Java, also negative.
    jvalue coins{};
    coins.i = -200;
    callNative("addCoins", "(I)V", coins);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), -60);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "*-60");

    // The back key asks the activity to exit; it ends the game through releaseGame.
    frameLoop->getEventDispatcher()->dispatchKey(KeyCode::Back, true);
    frameLoop->getEventDispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(takeCalls(), "exitGame");
    run(1);
    EXPECT_TRUE(frameLoop->isEnded());
    delete app;
}

TEST_F(JniHostTest, LookupsTellMissingClassesAndMethods)
{
    jvalue none{};
    none.z = JNI_FALSE;
    callNative("saveRateData", "(Z)V", none); // loads the library into the VM
    const struct {
        const char* classPath;
        const char* name;
        const char* signature;
        bool isStatic;
        bool found;
    } cases[] = {
        {kActivity, "getInstance", "()Lcom/quillon/orbvolley/free/AppActivity;", true, true},
        {kActivity, "watchVideo", "()V", false, true},
        {kActivity, "getInstance", "()Lcom/quillon/orbvolley/free/AppActivity;", false,
         false}, // static, asked as instance
        {kActivity, "watchVideo", "()V", true, false},
        {kActivity, "watchVideo", "(I)V", false, false},
        {kActivity, "noSuchMethod", "()V", false, false},
        {"com/quillon/orbvolley/free/NoSuchActivity", "getInstance", "()V", true, false},
    };
    for (const auto& c : cases) {
        HostMethodInfo info;
        const bool found = c.isStatic ? HostBridge::getStaticMethodInfo(info, c.classPath, c.name, c.signature)
                                      : HostBridge::getMethodInfo(info, c.classPath, c.name, c.signature);
        EXPECT_EQ(found, c.found) << c.classPath << "." << c.name << c.signature;
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // An instance method called on something that is not the activity is refused.
    HostMethodInfo getInstance, watch;
    ASSERT_TRUE(HostBridge::getStaticMethodInfo(getInstance, kActivity, "getInstance",
                                                "()Lcom/quillon/orbvolley/free/AppActivity;"));
    ASSERT_TRUE(HostBridge::getMethodInfo(watch, kNatives, "hashCode", "()I"));
    const HostValue activityObject = HostBridge::callStatic(getInstance);
    EXPECT_FALSE(activityObject.asObject().isNull());
    EXPECT_EQ(HostBridge::callStatic(getInstance), activityObject) << "the same object, the same handle";
    EXPECT_EQ(HostBridge::call(watch, activityObject.asObject()), HostValue(0));
    EXPECT_FALSE(env->ExceptionCheck());
}

} // namespace
