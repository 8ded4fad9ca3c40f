// The utility layer's statics live in this one file so that their construction order is
// fixed: the debug stream, then the registry, then the tables; exit tears them down in
// reverse, the registry before the stream.
#include "support/debugstream.h"
#include "support/fieldwidths.h"
#include "support/sharedregistry.h"

CDebugStream g_debugStream;

SharedRegistry g_sharedRegistry;

// Constants: the compiler fills them before any code runs.
const FieldWidthTable g_fieldWidths8 = {{{2, -2}, {4, -8}, {6, -32}, {8, -128}}};
const FieldWidthTable g_fieldWidths16 = {{{5, -16}, {8, -128}, {13, -4096}, {16, -32768}}};
const FieldWidthTable g_fieldWidths32 = {{{6, -32}, {11, -1024}, {21, -1048576}, {32, INT32_MIN}}};
const FieldWidthTable g_fieldWidths32Alt = {
    {{2, -2}, {13, -4096}, {21, -1048576}, {32, INT32_MIN}}};
