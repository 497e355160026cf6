// The HTML view of the class library: a window object over the window layer's HTML view control,
// made as a visible child in a rectangle, navigated to local pages.
#pragma once

#include <string>

#include "platform/mfc/wnd.h"

namespace mfc {

class CHtmlView : public CWnd {
 public:
  // Makes the view as a visible child of the parent in the rectangle (parent client coordinates).
  bool Create(const win::Rect& rect, CWnd* parent, int32_t id);
  // Called once the view is made, before it shows a page.
  virtual void OnInitialUpdate() {}
  void Navigate2(const std::string& path);
  void GoBack();
  void GoForward();
  void OnFilePrintPreview(bool prompt);
  // The page shown.
  std::string GetLocationURL() const;
  // Draws nothing of its own: the control shows the page.
  virtual void OnDraw(CDC* dc) {}
};

}  // namespace mfc
