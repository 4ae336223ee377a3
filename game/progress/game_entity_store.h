// The level of the progress chain that saves the whole progress to one file and reads it back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/storage/value64.h"
#include "game/progress/game_entity_record.h"

class CxGameSaveDocument;

/// The third class of the progress chain. It writes every saved field to an XML key-value file
/// with scrambled values and a digest of the walk, reads it back, refuses a file that was edited
/// outside the program, and keeps the backups. After a refused load the progress is protected:
/// play goes on with a reset progress and nothing is written until `resetAllDataAndUnProtect`.
///
/// Saving and loading need the fixed passcode text of the save files. It comes from the engine
/// configuration ("config_app.plist", key "save_passcode") unless `setPassCodeText` gave one;
/// without it both refuse rather than write files no later build could read.
class CxGameEntityStore : public CxGameEntityRecord {
  public:
    /// Versions are major x 65536 + minor x 256 + patch.
    static constexpr uint32_t kGameVersion = 0x10303;
    static constexpr uint32_t kDataVersion = 0x10300;
    /// Files of this data version or later come from a newer build and are refused.
    static constexpr uint32_t kFirstNewerDataVersion = 0x10301;
    /// The passcode text is always this long.
    static constexpr size_t kPassCodeLength = 16;
    /// Slots: 0 the save file, 1 the start-up backup, 2 a spare backup, 3 the version backup.
    static constexpr int kSlotCount = 4;

    /// What the walk is doing: reading or writing the file, counting its keys, or setting one
    /// value by its key.
    enum Mode : unsigned { kModeIdle = 0, kModeLoad = 1, kModeSave = 2, kModeCount = 3, kModeAssign = 4 };
    /// The plain header values around the walk: versions, seed and digest.
    static constexpr size_t kHeaderKeyCount = 6;

    /// What `assignSavedValue` did.
    enum class AssignResult {
        kDone,
        kUnknownKey,  ///< no saved value of the progress has that key
        kOutOfRange,  ///< the value does not fit the field's 32-bit type
    };

    /// Why the last `load` failed.
    enum class LoadError {
        kNone,
        kUnknownSlot,       ///< no file belongs to the slot
        kNoPassCode,        ///< the passcode text is missing from the configuration
        kNotAStore,         ///< unreadable, too large, not XML, or not a key-value document as written
        kNewerDataVersion,  ///< written by a newer build
        kBadValue,          ///< a value text this program never writes
        kNothingRead,       ///< no value of the walk was in the file
        kDigestMismatch,    ///< edited outside the program
        kUnknownKey,        ///< holds a key the walk of its data version does not read
        kBadRoomRecord,     ///< a room record names another room
        kRefused,           ///< the progress refused what was read
    };

    /// One value read by a load walk, for tools that show a file.
    struct WalkValue {
        std::string key;  ///< the full key
        int32_t value;
        bool isUnsigned;  ///< the field is unsigned (show the word as unsigned)
    };

    /// What `inspectFile` found.
    struct Inspection {
        bool readable = false;  ///< the file is a key-value document
        /// The plain header values (0 when missing).
        int32_t gameVersion = 0, dataVersion = 0, seedL = 0, seedH = 0, digestL = 0, digestH = 0;
        std::vector<WalkValue> header;  ///< the header values the file holds, by full key
        std::vector<WalkValue> values;  ///< every value read, in walk order
        bool walkComplete = false;      ///< every value present was read
        bool digestMatches = false;
        std::vector<std::string> unreadKeys;  ///< keys of the file neither header nor walk reads
    };

    /// A fresh store: a save is due, not protected.
    CxGameEntityStore();
    ~CxGameEntityStore() override;

    /// The bases' reset of all progress; a fresh, empty document; a save is due. The protected
    /// flag stays as it is.
    void resetAllData() override;
    /// A save is due.
    void setDirtyStore() override;
    /// `resetAllData` and the protection lifted.
    void resetAllDataAndUnProtect();

    /// True when the progress changed since the last successful save or load.
    bool isDirtyStore() const { return dirty; }
    /// The progress is as saved.
    void clearDirtyStore() { dirty = false; }
    /// True after a refused load: `save` writes nothing.
    bool isProtected() const { return protectedStore; }
    /// True when the last save to the save file (slot 0) that had something to write could not
    /// write it (a full disk, a read-only folder): the file holds the save before, and a save is
    /// still due. The next save that writes it clears this; writes of other files leave it.
    bool hasFailedSave() const { return failedSave; }
    /// Not saved: the player was told in this run that the progress could not be saved.
    bool saveFailureShown = false;
    /// The data version of the current or last walk (0 before any).
    uint32_t getDataVersion() const { return dataVersion; }
    /// Why the last load failed (kNone after a good one), and the key concerned, if any.
    LoadError getLastLoadError() const { return lastLoadError; }
    const std::string& getLastLoadErrorKey() const { return lastLoadErrorKey; }
    /// A short English reason for tools and diagnostics.
    static const char* describe(LoadError error);

    /// Writes the progress to the slot's file when it changed: true when it was written, or when
    /// nothing changed (then the file is not touched). False while protected, for an unknown slot,
    /// without a passcode, or when the walk or the write fails; the file is then as it was and a
    /// save stays due. The file is replaced as a whole, never left half-written.
    bool save(int slot);
    /// Reads the slot's file. A missing or empty file is a new player (true). A refused file (see
    /// `LoadError`) resets the progress, protects it and gives false; the file is left as it is.
    /// An unknown slot gives false and changes nothing.
    bool load(int slot);
    /// `save` and `load` on a file of any name (the tool uses these).
    bool saveFile(const std::string& path);
    bool loadFile(const std::string& path);
    /// Reads a file as `load` would, without the checks that stop it and without keeping it: the
    /// header, every value the walk finds, and whether the digest matches. The progress is reset
    /// afterwards. False when there is no passcode.
    bool inspectFile(const std::string& path, Inspection* out);

    /// The number of progress values a save of this build writes (the header not counted).
    size_t countSavedKeys();
    /// Sets the progress value saved under a full key of the file ("hdr_own_coin",
    /// "room_06_game_in_count"), as the walk of this build names it, and marks a save due.
    /// kOutOfRange when the value does not fit the field (signed or unsigned 32 bits, told by
    /// `isUnsigned`); the header keys are no progress values (kUnknownKey).
    AssignResult assignSavedValue(const std::string& key, int64_t value, bool* isUnsigned = nullptr);

    /// Copies the save file to backup slot 1, 2 or 3; slot 3 only when its file is missing or
    /// empty, so it keeps the first copy. False for other slots, while protected (a file that was
    /// refused is never copied over a backup), when the save file is missing or empty, or when the
    /// copy fails.
    bool saveBackup(int slot);
    /// Restores a slot: lifts the protection, loads the slot and marks a save due, so the next
    /// `save` writes the restored progress to the save file. The load's result; an unknown slot
    /// gives false and changes nothing.
    bool loadBackup(int slot);

    /// The slot's file exists.
    bool isExistStore(int slot) const;
    /// The writable folder followed by the slot's file name; empty for an unknown slot.
    static std::string getSavePath(int slot);
    /// "basestore.xml" for slot 0, "basestore_bkon_%08x.xml" of the slot number for backups.
    static std::string getSaveFileName(int slot);
    /// The file's local modification time as "%d-%d-%d %02d:%02d"; empty when it cannot be read.
    std::string getModifiedTimeString(int slot) const;

    /// Removes the temporary files that writers of path left when they died mid-write (never those
    /// of a process that still runs). Loading and backing up do this for their files.
    static void removeCrashLeftovers(const std::string& path);

    /// The digest of the values the current walk visited.
    ccx::CCxValue64 getDigest() const;

    /// Uses this passcode text instead of the configured one (tools and tests).
    void setPassCodeText(const std::string& text) { passCodeText = text; }
    /// The passcode text of the engine configuration; false when it is missing or not
    /// `kPassCodeLength` bytes long.
    static bool readConfiguredPassCode(std::string* out);
    /// The same from a configuration file of another name (found as the engine finds resources).
    static bool readPassCodeFrom(const std::string& configurationPath, std::string* out);

  protected:
    /// The walk over every saved field in the file's key order, reading (kModeLoad) or writing
    /// (kModeSave). Fields of a later data version than `version` are skipped; so are keys a file
    /// lacks. The digest of the visited values goes to `digest`.
    bool procData(unsigned walkMode, uint32_t version, ccx::CCxValue64* digest);
    /// One value under the current prefix, present in files from data version `since` on.
    bool procSint(uint32_t since, const std::string& name, int32_t& field);
    bool procUint(uint32_t since, const std::string& name, uint32_t& field);
    /// Both of the above: one 32-bit word, shown unsigned when isUnsigned.
    bool procWord(uint32_t since, const std::string& name, int32_t& field, bool isUnsigned);
    /// A 64-bit value as two words, name + "_l" then name + "_h".
    bool procUDLong(uint32_t since, const std::string& name, int64_t& field);
    /// The amount of one item of the wallet, under "own_" + its name.
    bool procItem(uint32_t since, uint32_t index);
    bool procDataMainRecord();
    /// The record of one room under "room_NN_" (NN the id with two digits).
    bool procDataRoomRecord(uint32_t roomId, RoomRecord& record);
    bool procDataRankRecord(const char* prefix, CxRankRecord* records, int count);
    bool procDataHandCounts(CxMahoHandCounts& counts);

    std::unique_ptr<CxGameSaveDocument> store;
    bool dirty = true;
    unsigned mode = kModeIdle;
    uint32_t dataVersion = 0;
    std::vector<uint32_t> digestValues;
    bool protectedStore = false;
    bool failedSave = false;

  private:
    void noteSaveWritten(bool written, const std::string& reason);
    bool resolvePassCode(std::string* out);
    size_t maxFileKeys();
    bool refuseLoad(LoadError error, const std::string& key = std::string());
    bool readHeaderAndWalk(const std::string& path, const std::string& passCode, Inspection* header);
    void noteValue(const std::string& name, int32_t value, bool isUnsigned);

    struct Assignment {
        std::string key;
        int64_t value;
        AssignResult result;
        bool isUnsigned;
    };

    std::optional<std::string> passCodeText;
    size_t walkKeyCount = 0;           // the keys a counting walk visited
    Assignment* assignment = nullptr;  // the value an assigning walk sets
    LoadError lastLoadError = LoadError::kNone;
    std::string lastLoadErrorKey;
    std::vector<WalkValue> walkValues;  // the values of a load walk, in order
    bool badValue = false;              // a load walk met a value text it refuses
    std::string badValueKey;
};
