// The host activity, the host's coins and rating flag, and the help texts.
#include "bridge/LanguageData.h"

#include "engine/base/Log.h"
#include "engine/bridge/HostBridge.h"
#include "engine/platform/AssetFiles.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"

#include <json/json.h>

#include <cstring>
#include <vector>

using engine::HostBridge;
using engine::HostMethodInfo;
using engine::HostValue;

LanguageData* LanguageData::iInstance = nullptr;

// The parser and the tree it filled from the text file.
struct LanguageData::TextTable {
    Json::CharReaderBuilder textReader;
    Json::Value textRoot;
};

namespace {

constexpr int kDeepestTextNesting = 16;

// Keeps the characters getData hands out alive until the end of the frame.
class TextHolder final : public engine::RefCounted {
public:
    explicit TextHolder(std::string t) : text(std::move(t)) {}
    std::string text;
};

} // namespace

void LanguageData::createInstance()
{
    deleteInstance();
    iInstance = new LanguageData();
}

LanguageData* LanguageData::getInstance()
{
    if (!iInstance) iInstance = new LanguageData();
    return iInstance;
}

void LanguageData::deleteInstance()
{
    if (!iInstance) return;
    iInstance->release();
    iInstance = nullptr;
}

LanguageData::LanguageData() : texts(std::make_unique<TextTable>())
{
    Node::init();
    initLanguage();
}

LanguageData::~LanguageData() = default;

void LanguageData::initLanguage() { readTexts(engine::AssetFiles::getInstance().getStringFromFile(kTextFile)); }

void LanguageData::readTexts(const std::string& bytes)
{
    texts->textRoot = Json::Value();
    // The text ends at the first NUL byte, as a C string would.
    const char* begin = bytes.c_str();
    const char* end = begin + std::strlen(begin);
    texts->textReader["collectComments"] = false;
    // The table is one level deep; a file nested deeper is refused before the parser's recursion
    // could run the stack out.
    texts->textReader["stackLimit"] = kDeepestTextNesting;
    std::unique_ptr<Json::CharReader> reader(texts->textReader.newCharReader());
    std::string error;
    bool parsed = false;
    try {
        parsed = reader->parse(begin, end, &texts->textRoot, &error);
    } catch (const Json::Exception&) {
        // The parser throws, rather than reports, only when the nesting is too deep.
        error = "nested deeper than " + std::to_string(kDeepestTextNesting) + " levels";
        texts->textRoot = Json::Value();
    }
    if (!parsed && !bytes.empty()) engine::Log::warning("texts", "%s: %s", kTextFile, error.c_str());
    // Only an object of strings is a text table; anything else reads as having no texts.
    if (!texts->textRoot.isObject()) texts->textRoot = Json::Value();
}

void LanguageData::setEnglish(bool) { initLanguage(); }

std::string LanguageData::getDataString(const char* key)
{
    if (!key) return {};
    Json::Value& root = texts->textRoot;
    if (!root.isObject() && !root.isNull()) return {};
    // Indexing adds a missing key with a null value, which reads as "".
    const Json::Value& member = root[key];
    if (member.isString()) return member.asString();
    if (member.isNull() || !member.isConvertibleTo(Json::stringValue)) return {};
    return member.asString();
}

const char* LanguageData::getData(const char* key)
{
    auto* holder = new TextHolder(getDataString(key));
    holder->autorelease();
    return holder->text.c_str();
}

bool LanguageData::callHost(const char* method, const char* signature, const int* argument, HostValue* result)
{
    // Nothing is cached: the activity may have been replaced since the last call.
    HostMethodInfo getInstance;
    if (!HostBridge::getStaticMethodInfo(getInstance, kActivityClass, "getInstance", kGetInstanceSignature))
        return false;
    const HostValue activity = HostBridge::callStatic(getInstance);
    HostMethodInfo info;
    HostBridge::getMethodInfo(info, kActivityClass, method, signature);
    std::vector<HostValue> args;
    if (argument) args.emplace_back(*argument);
    // A method the host lacks is refused (and logged) by the bridge.
    const HostValue answer = HostBridge::call(info, activity.asObject(), args);
    if (result) *result = answer;
    return true;
}

void LanguageData::exitGame() { callHost("exitGame", "()V", nullptr, nullptr); }

void LanguageData::showAD() { callHost("showAD", "()V", nullptr, nullptr); }

bool LanguageData::isAdPlayable()
{
    HostValue answer(false);
    if (!callHost("isAdPlayable", "()Z", nullptr, &answer)) return false;
    return answer.getType() == HostValue::Type::Bool && answer.asBool();
}

void LanguageData::watchVideo() { callHost("watchVideo", "()V", nullptr, nullptr); }

void LanguageData::winStatistics(int level) { callHost("winStatistics", "(I)V", &level, nullptr); }

void LanguageData::overStatistics(int level) { callHost("overStatistics", "(I)V", &level, nullptr); }

void LanguageData::ShowRate() { callHost("showRateDialog", "()V", nullptr, nullptr); }

void LanguageData::SignSuccee() { callHost("SignSuccee", "()V", nullptr, nullptr); }

void LanguageData::potScore(int score) { callHost("potScore", "(I)V", &score, nullptr); }

int LanguageData::getLanguage()
{
    if (engine::KeyValueStore::shared().getBoolForKey("isEnglish", false)) return 8;
    HostValue answer(0);
    if (!callHost("GetLanguage", "()I", nullptr, &answer)) return 0;
    // The answer has always travelled as a boolean-sized value: only its low 8 bits count.
    return answer.asInt() & 0xFF;
}

void LanguageData::setRate(bool rated) { GameSaveManage::getInstance()->setBoolSave(SAVE_IS_RATE, rated); }

bool LanguageData::getRate() { return GameSaveManage::getInstance()->getBoolSave(SAVE_IS_RATE, false); }

void LanguageData::Rate()
{
    if (!getRate()) ShowRate();
}

void LanguageData::addCoins(int n)
{
    GameData::getInstance()->addGoldNum(n);
    // Only the shop opened from the main menu sits directly on the scene; a shop on the board
    // (after a lost level) is not refreshed here.
    engine::Scene* scene = engine::FrameLoop::getInstance()->getRunningScene();
    if (!scene) return;
    if (auto* shop = dynamic_cast<ShopMain*>(scene->getChildByTag(ShopMain::TAG_SHOP_LAYER))) shop->updateGold();
}
