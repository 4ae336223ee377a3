// The built-in commands' table entries.
#include "game/app/control/control_commands.h"

namespace CxControlCommands {

void addBuiltins() {
    addInputCommands();
    addTimeCommands();
    addReadCommands();
    addLifeCommands();
}

}  // namespace CxControlCommands
