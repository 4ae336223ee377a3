// The margin record of document blocks: the toolkit's one (top, bottom, left, right), so that the
// document viewer and the framed labels share a single type.
#pragma once

#include "framework/ui/margin.h"
