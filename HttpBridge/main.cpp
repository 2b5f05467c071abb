// HttpBridge: turns local HTTP requests into messages on a ZeroMQ publisher socket for the shell.
// It has no window and reads no command line; it runs until the process is ended from outside.

#include "HttpBridge/BridgeMain.h"

int main()
{
    return BridgeMain();
}
