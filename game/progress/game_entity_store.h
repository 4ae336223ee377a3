// The level of the progress chain that saves and loads; for now it notes when a save is due.
#pragma once

#include "game/progress/game_entity_record.h"

/// The third class of the progress chain. It keeps the flag that says the progress changed since
/// the last save or load; the save file itself reads and clears it.
class CxGameEntityStore : public CxGameEntityRecord {
public:
    /// A fresh store: a save is due.
    CxGameEntityStore();

    /// The bases' reset of all progress; a save is then due.
    void resetAllData() override;
    /// A save is due.
    void setDirtyStore() override;

    /// True when the progress changed since the last successful save or load.
    bool isDirtyStore() const { return dirty; }
    /// The progress is as saved: after a successful save or load.
    void clearDirtyStore() { dirty = false; }

protected:
    bool dirty = true;
};
