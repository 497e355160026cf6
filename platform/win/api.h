// The window layer is one shared library used by the host and by the plug-in, as the OS's own
// libraries are. Its entry points stay visible even in code compiled with hidden visibility.
#pragma once

#define WIN_API __attribute__((visibility("default")))
