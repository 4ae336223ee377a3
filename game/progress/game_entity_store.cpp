// Saving the progress to its file and loading it back with every check that refuses a bad file.
#include "game/progress/game_entity_store.h"

#include <random>
#include <unordered_set>

#include "engine/core/log.h"
#include "framework/app/clock/time_manager.h"
#include "framework/storage/file_utils.h"
#include "game/progress/game_save_document.h"

namespace {

// Header keys, stored plainly under the prefix "hdr_".
const char* const kHeaderPrefix = "hdr_";
const char* const kGameVersionKey = "game_version";
const char* const kDataVersionKey = "data_version";
const char* const kSeedLowKey = "seed_L";
const char* const kSeedHighKey = "seed_H";
const char* const kDigestLowKey = "digest_L";
const char* const kDigestHighKey = "digest_H";

}  // namespace

// The keys a file may hold to be read at all: those of a save of this build and a few more, so
// that a stray key is still named by the walk as one the game does not write.
size_t CxGameEntityStore::maxFileKeys() {
    constexpr size_t kStrayKeys = 64;
    return kHeaderKeyCount + countSavedKeys() + kStrayKeys;
}

CxGameEntityStore::CxGameEntityStore() : store(std::make_unique<CxGameSaveDocument>()) {}

CxGameEntityStore::~CxGameEntityStore() = default;

void CxGameEntityStore::resetAllData() {
    CxGameEntityRecord::resetAllData();
    store = std::make_unique<CxGameSaveDocument>();
    mode = kModeIdle;
    dirty = true;
}

void CxGameEntityStore::setDirtyStore() {
    dirty = true;
}

void CxGameEntityStore::resetAllDataAndUnProtect() {
    resetAllData();
    protectedStore = false;
}

const char* CxGameEntityStore::describe(LoadError error) {
    switch (error) {
        case LoadError::kNone:
            return "loaded";
        case LoadError::kUnknownSlot:
            return "no file belongs to this slot";
        case LoadError::kNoPassCode:
            return "the configuration holds no save passcode";
        case LoadError::kNotAStore:
            return "not a readable key-value document";
        case LoadError::kNewerDataVersion:
            return "written by a newer version of the game";
        case LoadError::kBadValue:
            return "a value is not a number as the game writes it";
        case LoadError::kNothingRead:
            return "no progress value in the file";
        case LoadError::kDigestMismatch:
            return "the digest does not match: edited outside the game";
        case LoadError::kUnknownKey:
            return "holds a key the game does not write";
        case LoadError::kBadRoomRecord:
            return "a room record names another room";
        case LoadError::kRefused:
            return "the progress refused the values read";
    }
    return "refused";
}

bool CxGameEntityStore::save(int slot) {
    const std::string path = getSavePath(slot);
    return !path.empty() && saveFile(path);
}

bool CxGameEntityStore::load(int slot) {
    const std::string path = getSavePath(slot);
    if (path.empty()) {
        lastLoadError = LoadError::kUnknownSlot;
        lastLoadErrorKey.clear();
        return false;
    }
    return loadFile(path);
}

bool CxGameEntityStore::saveFile(const std::string& path) {
    if (protectedStore) return false;
    if (!dirty) return true;
    std::string passCode;
    if (path.empty() || !resolvePassCode(&passCode)) return false;

    // A new seed per save, so the same progress saved in another second reads differently.
    std::mt19937_64 generator(static_cast<uint64_t>(ccx::CCxTimeManager::ref()->getNow()));
    const ccx::CCxValue64 seed = ccx::CCxValue64::fromU64(generator());

    if (!store) store = std::make_unique<CxGameSaveDocument>();
    if (!store->initWithFilePath(path, false)) {
        if (path == getSavePath(0)) noteSaveWritten(false, "no document for '" + path + "'");
        return false;
    }
    store->setPassCode(passCode, seed);
    store->setKeyPrefix(kHeaderPrefix);
    bool ok = store->setDirectIntegerForKey(kGameVersionKey, static_cast<int>(kGameVersion)) &&
              store->setDirectIntegerForKey(kDataVersionKey, static_cast<int>(kDataVersion)) &&
              store->setDirectIntegerForKey(kSeedLowKey, static_cast<int>(seed.lo)) &&
              store->setDirectIntegerForKey(kSeedHighKey, static_cast<int>(seed.hi));
    ccx::CCxValue64 digest;
    ok = ok && procData(kModeSave, kDataVersion, &digest);
    if (ok) {
        store->setKeyPrefix(kHeaderPrefix);
        ok = store->setDirectIntegerForKey(kDigestLowKey, static_cast<int>(digest.lo)) &&
             store->setDirectIntegerForKey(kDigestHighKey, static_cast<int>(digest.hi));
    }
    if (!ok) {
        store->purge();
        eng::log(eng::LogLevel::kWarning, "saving the progress to %s failed: a value could not be stored",
                 path.c_str());
        return false;
    }
    // A failed write is no save: the old file stays and a save stays due.
    std::string reason;
    const bool written = store->flush(&reason);
    store->purge();
    // Only the save file's own writes tell whether the progress is saved (not a copy elsewhere).
    if (path == getSavePath(0)) noteSaveWritten(written, reason);
    if (!written) return false;
    dirty = false;
    return true;
}

void CxGameEntityStore::noteSaveWritten(bool written, const std::string& reason) {
    // Told once while it lasts: a full disk fails every save after the first in the same way.
    if (!written && !failedSave) {
        eng::log(eng::LogLevel::kWarning, "the progress cannot be saved (%s); the last save is kept",
                 reason.c_str());
    } else if (!written) {
        eng::log(eng::LogLevel::kDebug, "saving the progress failed again (%s)", reason.c_str());
    }
    failedSave = !written;
}

bool CxGameEntityStore::loadFile(const std::string& path) {
    lastLoadError = LoadError::kNone;
    lastLoadErrorKey.clear();
    removeCrashLeftovers(path);
    // A missing or empty file is a new player.
    if (!ccx::CCxFileUtils::isFileExist(path) || ccx::CCxFileUtils::getFileSize(path) <= 0) {
        resetAllData();
        return true;
    }
    std::string passCode;
    if (!resolvePassCode(&passCode)) return refuseLoad(LoadError::kNoPassCode);

    if (!store) store = std::make_unique<CxGameSaveDocument>();
    if (!store->initWithFilePath(path, true) || !store->hasSaveShape(maxFileKeys())) {
        store->purge();
        return refuseLoad(LoadError::kNotAStore);
    }
    store->setKeyPrefix(kHeaderPrefix);
    int version = 0;
    store->getDirectIntegerForKey(&version, kDataVersionKey);
    if (static_cast<uint32_t>(version) >= kFirstNewerDataVersion) {
        store->purge();
        return refuseLoad(LoadError::kNewerDataVersion, std::string(kHeaderPrefix) + kDataVersionKey);
    }

    Inspection read;
    if (!readHeaderAndWalk(path, passCode, &read)) {
        return refuseLoad(badValue ? LoadError::kBadValue : LoadError::kNothingRead, badValueKey);
    }
    if (!read.digestMatches) return refuseLoad(LoadError::kDigestMismatch);
    if (!read.unreadKeys.empty()) return refuseLoad(LoadError::kUnknownKey, read.unreadKeys.front());
    for (const auto& [id, record] : roomRecords) {
        if (record.id != id) return refuseLoad(LoadError::kBadRoomRecord);
    }
    if (!onLoadCompleted()) return refuseLoad(LoadError::kRefused);
    dirty = false;
    return true;
}

bool CxGameEntityStore::inspectFile(const std::string& path, Inspection* out) {
    if (!out) return false;
    *out = Inspection();
    std::string passCode;
    if (!resolvePassCode(&passCode)) return false;
    if (ccx::CCxFileUtils::isFileExist(path) && ccx::CCxFileUtils::getFileSize(path) > 0) {
        if (!store) store = std::make_unique<CxGameSaveDocument>();
        if (store->initWithFilePath(path, true) && store->hasSaveShape(maxFileKeys()))
            readHeaderAndWalk(path, passCode, out);
    }
    resetAllData();
    return true;
}

// With the document read: the header, the walk, the digest and the keys no one reads. The
// document is dropped afterwards. False when the walk failed.
bool CxGameEntityStore::readHeaderAndWalk(const std::string& path, const std::string& passCode,
                                          Inspection* read) {
    read->readable = true;
    store->setKeyPrefix(kHeaderPrefix);
    const std::pair<const char*, int32_t*> header[] = {
        {kGameVersionKey, &read->gameVersion}, {kDataVersionKey, &read->dataVersion},
        {kSeedLowKey, &read->seedL},           {kSeedHighKey, &read->seedH},
        {kDigestLowKey, &read->digestL},       {kDigestHighKey, &read->digestH},
    };
    for (const auto& [key, field] : header) {
        store->getDirectIntegerForKey(field, key);
        if (store->isKeyExist(key)) read->header.push_back({std::string(kHeaderPrefix) + key, *field, false});
    }
    store->setPassCode(passCode, {static_cast<uint32_t>(read->seedL), static_cast<uint32_t>(read->seedH)});

    walkValues.clear();
    badValue = false;
    badValueKey.clear();
    ccx::CCxValue64 computed;
    read->walkComplete = procData(kModeLoad, static_cast<uint32_t>(read->dataVersion), &computed);
    read->digestMatches = read->walkComplete && computed.lo == static_cast<uint32_t>(read->digestL) &&
                          computed.hi == static_cast<uint32_t>(read->digestH);

    // Every element must be a header value or a value the walk of this data version read.
    std::unordered_set<std::string> known;
    for (const char* key :
         {kGameVersionKey, kDataVersionKey, kSeedLowKey, kSeedHighKey, kDigestLowKey, kDigestHighKey}) {
        known.insert(std::string(kHeaderPrefix) + key);
    }
    for (const WalkValue& value : walkValues) known.insert(value.key);
    for (const std::string& key : store->getKeys()) {
        if (!known.count(key)) read->unreadKeys.push_back(key);
    }
    read->values = std::move(walkValues);
    walkValues.clear();
    store->purge();
    if (!read->walkComplete) {
        eng::log(eng::LogLevel::kWarning, "%s: the progress walk stopped%s%s", path.c_str(),
                 badValueKey.empty() ? "" : " at ", badValueKey.c_str());
    }
    return read->walkComplete;
}

void CxGameEntityStore::noteValue(const std::string& name, int32_t value, bool isUnsigned) {
    walkValues.push_back({store->getKeyPrefix() + name, value, isUnsigned});
}

// Whatever the walk had read is discarded: the player goes on with a new progress, and the file
// is kept as it is until the player decides (nothing is saved while protected).
bool CxGameEntityStore::refuseLoad(LoadError error, const std::string& key) {
    lastLoadError = error;
    lastLoadErrorKey = key;
    eng::log(eng::LogLevel::kWarning, "the saved progress was refused: %s%s%s", describe(error),
             key.empty() ? "" : ": ", key.c_str());
    resetAllData();
    protectedStore = true;
    return false;
}
