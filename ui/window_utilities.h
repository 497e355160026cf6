// Helpers of the panel views and dialogs: texts between controls (UTF-16) and the plug-in's UTF-8,
// numbers in controls, lengths typed in the ruler unit, moving and sizing child windows, default
// panel positions, the one keyboard hook that gives the modeless panels their dialog keys, and the
// host art and colour helpers they share (expanding art under a group, a host colour for drawing,
// the plug-in group of the selected live objects).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mfc/wnd.h"
#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/types.h"

namespace kaleidon {

// Set while one of the plug-in's own modal dialogs runs (preferences, preset editor, preset
// import): the keyboard hook leaves their keys to their own loop.
extern int32_t modalDialogFlag;
// Pixels per panel unit of the host's panels; written when a shared panel is made.
extern double panelPixelScale;

// ---- text in controls --------------------------------------------------------------------------

// Copies the control's text as UTF-8 into the buffer: whole characters are dropped from the end
// until the bytes and two zero bytes fit in `size`. Throws sdk::HostError when the host cannot
// convert the text.
void GetWindowTextUtf8(mfc::CWnd* window, char* buffer, std::size_t size);
// Sets the control's text from UTF-8 (null: empty). Throws sdk::HostError for a text that is not
// UTF-8.
void SetWindowTextUtf8(mfc::CWnd* window, const char* text);
void SetWindowTextInt(mfc::CWnd* window, int32_t value);
// The number in the user's format with that many decimals (at most 128 units of it).
void SetWindowTextReal(mfc::CWnd* window, double value, int32_t precision);
// A length in points, shown in the document's ruler unit with its name (at most 128 units).
void SetEditTextRealUnits(mfc::CWnd* edit, double points, int32_t precision);

// Reads a length typed into a numeric field. `text` is the field's text; min and max are the range
// in points; `value` holds the current value in points and gets the new one on success. `outText`
// receives a new host string (the caller disposes of it) to write back into the field in every
// case. Answers 0 or the host's error, and then the value is unchanged.
sdk::ErrorCode ReadEditValueInUnits(sdk::HostStringHandle text, double min, double max, int32_t precision,
                                    sdk::HostStringHandle* outText, double* value);
// The host unit of each ruler unit code 1..11 of the document.
int32_t HostUnitOfRulerUnit(int32_t rulerUnit);

// ---- window geometry ---------------------------------------------------------------------------

// Moves the child down by dy pixels inside the parent.
void MoveWindowBy(mfc::CWnd* parent, mfc::CWnd* child, int32_t dy);
// Makes the child wider by dx and taller by dy.
void ResizeWindowBy(mfc::CWnd* parent, mfc::CWnd* child, int32_t dx, int32_t dy);
// Shows the view and answers its window size in panel units, each rounded half away from zero.
void GetViewSizeInPanelUnits(mfc::CWnd* view, double* width, double* height);
// The next default position of a floating panel, stepping down and right by 64 and starting over
// after six.
win::Point NextCascadePosition();

// ---- the keyboard hook -------------------------------------------------------------------------

// Counts one more panel that wants dialog keys; the first installs the hook. Answers the count
// (0 when the hook could not be installed).
int32_t InstallKeyboardHook();
// Counts one panel fewer; the hook goes when none is left.
void ReleaseKeyboardHook();
int32_t KeyboardHookUsers();
// Offers each key-down leaving the queue to the application's pre-translation; a consumed key
// becomes a null message for the host's loop.
win::LResult KeyboardHookProc(int32_t code, win::WParam wp, win::LParam lp);

// ---- text --------------------------------------------------------------------------------------

// Cuts one incomplete UTF-8 form off the end of the text; answers the bytes removed (0 to 5).
int32_t TrimIncompleteUtf8Tail(char* text);

// ---- host art and colour ----------------------------------------------------------------------

// Expands the plug-in art, text frames and symbol instances among the group's children, walking
// into the groups among them, each with the host's expand suite (without it nothing is expanded).
// The expansions' own results are not examined. Answers the first failing walk call's error, or 0.
sdk::ErrorCode ExpandArtTree(sdk::ArtHandle group);

// The host colour as 0x00RRGGBB for drawing (red in bits 16-23; swap red and blue for a Windows
// colour): gray and RGB directly, four-colour through the host's colour conversion, any other kind
// white. Each channel is held to 0..1 and scaled by 255, rounded half away from zero. The colour is
// not changed. Answers the conversion's error with `rgb` unchanged; throws sdk::HostError when the
// host cannot make the colour spaces.
sdk::ErrorCode ColorToRGB(const sdk::Color& color, uint32_t* rgb);

// The plug-in group of the selected live objects (the last one found from entry 1 of the selected
// art list), or null. With `offerConversion` each live object of the previous format is first
// offered for conversion, and the group is then the current one; without it nothing is asked.
sdk::PluginGroupHandle GetSelectedLiveObjectGroup(bool offerConversion);

}  // namespace kaleidon
