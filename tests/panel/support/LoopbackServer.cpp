// The loopback server of the statistics tests serves the panel's tests too (for the weather header's
// forecast); it is compiled into them from its own folder.
#include "stats/support/LoopbackServer.cpp"
