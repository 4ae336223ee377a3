// The dirty flag of the progress: every change of a saved value makes a save due.
#include "game/progress/game_entity_store.h"

CxGameEntityStore::CxGameEntityStore() { dirty = true; }

void CxGameEntityStore::resetAllData() {
    CxGameEntityRecord::resetAllData();
    dirty = true;
}

void CxGameEntityStore::setDirtyStore() { dirty = true; }
