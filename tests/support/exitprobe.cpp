// Writes its arguments to the debug stream and ends; what reaches standard error is up to the
// stream's tear-down at exit.
#include "support/debugstream.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        g_debugStream << argv[i];
    return 0;
}
