// The class-library stand-in the plug-in's views are written against.
#pragma once

#include "platform/mfc/app.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/gdi.h"
#include "platform/mfc/html_view.h"
#include "platform/mfc/wnd.h"
