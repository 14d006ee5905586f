// The game's host activity on the desktop.
#include "bridge/DesktopHost.h"

#include "bridge/JniExports.h"
#include "bridge/LanguageData.h"
#include "dialogs/QuestionDialog.h"
#include "engine/base/Log.h"
#include "engine/bridge/HostBridge.h"
#include "engine/bridge/desktop/DesktopHostBackend.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"

#include <memory>
#include <string>

using engine::DesktopHostBackend;
using engine::HostObject;
using engine::HostValue;
using engine::Log;

namespace {

constexpr const char* kTag = "host";

// The scheduler target of pending video rewards: they belong to no node, so a reward still
// arrives after the screen that asked for it has gone.
const char videoTimers = 0;
int videoCount = 0;

using Args = std::vector<HostValue>;

} // namespace

DesktopHostBackend* DesktopHost::install()
{
    auto backend = std::make_unique<DesktopHostBackend>();
    DesktopHostBackend* host = backend.get();
    const std::string activityClass = LanguageData::kActivityClass;
    host->registerClass(activityClass);
    const HostObject activity = host->newObject(activityClass);

    host->registerStaticMethod(activityClass, "getInstance", LanguageData::kGetInstanceSignature,
                               [activity](const Args&) { return HostValue(activity); });
    host->registerMethod(activityClass, "exitGame", "()V", [](HostObject, const Args&) {
        auto leave = [] {
            Log::info(kTag, "exitGame: leaving the game");
            engine::FrameLoop::getInstance()->end();
        };
        // A desktop player may have pressed Escape only to close something: ask first, in the
        // game's own look. With no screen to ask on, leave at once.
        if (!QuestionDialog::getOpen() && !QuestionDialog::ask(QUIT_QUESTION, leave)) leave();
        return HostValue();
    });
    auto logged = [host, &activityClass](const char* method, const char* signature) {
        host->registerMethod(activityClass, method, signature, [method](HostObject, const Args& args) {
            if (args.empty()) Log::info(kTag, "%s", method);
            else Log::info(kTag, "%s %d", method, args[0].asInt());
            return HostValue();
        });
    };
    logged("showAD", "()V");
    logged("showRateDialog", "()V");
    logged("winStatistics", "(I)V");
    logged("overStatistics", "(I)V");
    logged("SignSuccee", "()V");
    logged("potScore", "(I)V");
    host->registerMethod(activityClass, "isAdPlayable", "()Z", [](HostObject, const Args&) { return HostValue(true); });
    host->registerMethod(activityClass, "GetLanguage", "()I",
                         [](HostObject, const Args&) { return HostValue(LANGUAGE); });
    host->registerMethod(activityClass, "watchVideo", "()V", [](HostObject, const Args&) {
        Log::info(kTag, "watchVideo: %d coins in %.0f s", VIDEO_COINS, static_cast<double>(VIDEO_SECONDS));
        // The reward comes back the way a phone's host sends it, through the exported function,
        // from a callback on the game's own frame loop.
        const std::string key = "video" + std::to_string(++videoCount);
        engine::FrameLoop::getInstance()->getScheduler()->scheduleOnce(
            [](float) { Java_com_quillon_orbvolley_free_Contstdata_addCoins(nullptr, nullptr, VIDEO_COINS); },
            &videoTimers, VIDEO_SECONDS, key);
        return HostValue();
    });
    engine::HostBridge::setBackend(std::move(backend));
    return host;
}
