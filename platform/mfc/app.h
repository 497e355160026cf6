// The application object and the module the library's code and resources belong to.
#pragma once

#include "platform/win/types.h"

namespace mfc {

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  // Offers the message to the window objects from its target up to the top-level window, each
  // through its PreTranslateMessage; true as soon as one consumes it.
  virtual bool PreTranslateMessage(win::Msg* m);
};

// The application object: the one constructed, or a plain one made on first use.
CWinApp* AfxGetApp();
// The module (the library that holds this code), named after its file.
win::Module AfxGetInstanceHandle();
// Where dialog templates and pictures are looked up; the module itself unless set.
win::Module AfxGetResourceHandle();
void AfxSetResourceHandle(win::Module module);

}  // namespace mfc
