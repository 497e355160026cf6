#include "tests/support/host_script.h"
