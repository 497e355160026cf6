/*
 * Makes the view as a child window of the window layer's HTML view class and forwards navigation,
 * history, print preview and location queries to that control by its handle.
 */
#include "platform/mfc/html_view.h"

#include "platform/win/html_view.h"

namespace mfc {

bool CHtmlView::Create(const win::Rect& rect, CWnd* parent, int32_t id) {
  // A null parent, or a view already bound to a window, fails without making anything.
  if (parent == nullptr || m_hWnd != nullptr) return false;
  win::CreateParams params;
  params.className = win::kHtmlViewClass;
  params.style = win::style::Child | win::style::Visible;
  params.rect = rect;
  params.parent = parent->m_hWnd;
  params.id = id;
  const win::Window w = win::createWindow(params);
  if (w == nullptr) return false;
  if (!SubclassWindow(w)) {
    // A window that could not be bound is destroyed, so no control is left without its object.
    win::destroyWindow(w);
    return false;
  }
  OnInitialUpdate();
  return true;
}

void CHtmlView::Navigate2(const std::string& path) { win::htmlNavigate(m_hWnd, path); }

void CHtmlView::GoBack() { win::htmlGoBack(m_hWnd); }

void CHtmlView::GoForward() { win::htmlGoForward(m_hWnd); }

void CHtmlView::OnFilePrintPreview(bool prompt) { win::htmlPrintPreview(m_hWnd, prompt); }

std::string CHtmlView::GetLocationURL() const { return win::htmlPage(m_hWnd).path; }

}  // namespace mfc
