// Host scalar and handle types shared by the host and the plug-in.
#pragma once

#include <cstdint>
#include <exception>

namespace sdk {

// Every handler and host call answers one of these: 0 for success, otherwise mostly four
// characters packed with the first character in the most significant byte.
using ErrorCode = int32_t;

constexpr ErrorCode fourCC(const char (&s)[5]) {
  return static_cast<ErrorCode>((static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(s[3])));
}

constexpr ErrorCode kNoError = 0;
constexpr ErrorCode kUnhandledMessage = fourCC("!MSG");
constexpr ErrorCode kOutOfMemory = fourCC("!MEM");
constexpr ErrorCode kCancelled = fourCC("STOP");
constexpr ErrorCode kNoDocument = fourCC("DOC?");
constexpr ErrorCode kUnexpected = fourCC("CANT");
constexpr ErrorCode kStartupFailed = fourCC("EPN ");
constexpr ErrorCode kBadParameter = fourCC("PARM");
constexpr ErrorCode kSuiteNotFound = fourCC("!Acq");  // a suite that cannot be acquired
constexpr ErrorCode kNotFound = fourCC("!FND");
constexpr ErrorCode kBadHandle = fourCC("BADH");       // a handle to something that no longer exists
constexpr ErrorCode kBufferTooSmall = fourCC("!BUF");

// The exception that carries a host error code inside the plug-in; handler boundaries turn it back
// into the code they return.
class HostError : public std::exception {
 public:
  explicit HostError(ErrorCode code) : code_(code) {}
  ErrorCode code() const { return code_; }
  const char* what() const noexcept override { return "host error"; }

 private:
  ErrorCode code_;
};

// Throws HostError for a non-zero code.
inline void check(ErrorCode code) {
  if (code != kNoError) throw HostError(code);
}

using Real = double;

struct RealPoint {
  Real h = 0;  // x
  Real v = 0;  // y, growing upwards in artwork coordinates
};

// left, top, right, bottom; in artwork coordinates top > bottom.
struct RealRect {
  Real left = 0, top = 0, right = 0, bottom = 0;
};

// A colour of 16-bit channels (annotation drawing, layer colours).
struct RGBColor16 {
  uint16_t red = 0, green = 0, blue = 0;
};

// Affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct RealMatrix {
  Real a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct IntRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct IntPoint {
  int32_t h = 0, v = 0;
};

// One path segment: anchor, in and out control points and the corner flag; 56 bytes.
struct PathSegment {
  RealPoint p;
  RealPoint in;
  RealPoint out;
  bool corner = false;
};
static_assert(sizeof(PathSegment) == 56);

// Opaque handles. The host owns what they point at; the plug-in only passes them back.
#define KALEIDON_SDK_HANDLE(Name) \
  struct Name##Opaque;            \
  using Name = Name##Opaque*
KALEIDON_SDK_HANDLE(PluginRef);
KALEIDON_SDK_HANDLE(AccessRef);
KALEIDON_SDK_HANDLE(NotifierHandle);
KALEIDON_SDK_HANDLE(ArtHandle);
KALEIDON_SDK_HANDLE(DocumentHandle);
KALEIDON_SDK_HANDLE(MenuItemHandle);
KALEIDON_SDK_HANDLE(MenuGroupHandle);
KALEIDON_SDK_HANDLE(FilterHandle);
KALEIDON_SDK_HANDLE(LiveEffectHandle);
KALEIDON_SDK_HANDLE(PluginGroupHandle);
KALEIDON_SDK_HANDLE(ToolHandle);
KALEIDON_SDK_HANDLE(AnnotatorHandle);
KALEIDON_SDK_HANDLE(DictionaryHandle);
KALEIDON_SDK_HANDLE(ContextHandle);
KALEIDON_SDK_HANDLE(HostStringHandle);
KALEIDON_SDK_HANDLE(PanelHandle);
KALEIDON_SDK_HANDLE(FlyoutMenuHandle);
KALEIDON_SDK_HANDLE(FilePathHandle);
KALEIDON_SDK_HANDLE(MemoryHandle);
KALEIDON_SDK_HANDLE(ActionParamsHandle);
KALEIDON_SDK_HANDLE(ActionParamTypeHandle);
KALEIDON_SDK_HANDLE(CursorManagerHandle);
KALEIDON_SDK_HANDLE(SymbolHandle);
KALEIDON_SDK_HANDLE(DrawerHandle);
KALEIDON_SDK_HANDLE(ViewHandle);
#undef KALEIDON_SDK_HANDLE

}  // namespace sdk
