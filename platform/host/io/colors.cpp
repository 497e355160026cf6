/*
 * Reads CSS colour text into a CssColor and writes a ThreeColor back as CSS. parseCssColor trims
 * the text, then picks one form: a '#' hex form, an rgb/rgba or hsl/hsla function on the
 * lowercased text, or a binary search of the colour names. cssColorText writes "#rrggbb" when
 * every channel sits exactly on the byte grid. Otherwise it writes rgb() with percentages, chosen
 * so that reading the text back through parseNumber gives the same channel. A colour read and
 * written again therefore keeps its text.
 */
#include "platform/host/io/colors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/ascii_case.h"
#include "platform/host/io/files.h"

namespace host::io {

namespace {

// The CSS colour names, sorted for binary search.
constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xadff2f}, {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb},
    {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

// Splits a 0xRRGGBB value into three channels in 0..1, with the top byte as red; for example, 0x80
// in the middle byte gives a green of 128/255, about 0.502.
doc::ThreeColor fromRgb24(uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// The cast to unsigned char is needed because isspace accepts only unsigned char values or EOF;
// bytes above 127 would otherwise be passed as negative numbers.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Gives 0..15 for a hex digit in either case and -1 for any other character, which every caller
// treats as a parse failure.
int hexDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
         : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
         : (c >= 'A' && c <= 'F')                   ? c - 'A' + 10
                                                    : -1;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" without its '#': a short form's digit stands twice.
std::optional<CssColor> parseHex(std::string_view hex) {
  // Any other length fails; for example, five digits is not a form.
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  const bool short_ = hex.size() <= 4;
  double channels[4] = {0, 0, 0, 1};
  // A short form reads one digit per channel and uses it twice, so "#f80" gives 255/255, 136/255
  // and 0. A long form reads pairs, so i/2 is the channel. Alpha stays 1 unless a fourth channel
  // is present.
  for (std::size_t i = 0; i < hex.size(); i += short_ ? 1 : 2) {
    const int high = hexDigit(hex[i]), low = short_ ? high : hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[short_ ? i : i / 2] = (high * 16 + low) / 255.0;
  }
  return CssColor{{channels[0], channels[1], channels[2]}, channels[3]};
}

// A functional colour's arguments: "a, b, c[, alpha]" or "a b c[ / alpha]".
std::optional<std::vector<std::string_view>> colorArguments(std::string_view args) {
  std::vector<std::string_view> items;
  // Any comma selects the comma form. Otherwise whitespace separates the channels and a slash sets
  // alpha apart.
  const bool commas = args.find(',') != std::string_view::npos;
  if (commas) {
    // Letting `at` reach size() makes a trailing comma yield a last empty item, which the empty
    // check below refuses. For example, "1,2," gives "1", "2" and "" and so fails.
    for (std::size_t at = 0; at <= args.size();) {
      const std::size_t comma = std::min(args.find(',', at), args.size());
      items.push_back(trim(args.substr(at, comma - at)));
      at = comma + 1;
    }
  } else {
    // With no slash, substr(0, npos) keeps the whole text as channels.
    const std::size_t slash = args.find('/');
    std::string_view channels = args.substr(0, slash);
    // Each pass trims the text and cuts one item at the next whitespace character. The loop ends
    // once only whitespace remains.
    while (!(channels = trim(channels)).empty()) {
      const std::size_t end = std::min(channels.find_first_of(" \t\r\n"), channels.size());
      items.push_back(channels.substr(0, end));
      channels.remove_prefix(end);
    }
    if (slash != std::string_view::npos) {
      // An alpha after a slash needs exactly three channels before it, so "10 20 / 0.5" fails.
      if (items.size() != 3) return std::nullopt;
      items.push_back(trim(args.substr(slash + 1)));
    }
  }
  if (items.size() != 3 && items.size() != 4) return std::nullopt;
  if (std::any_of(items.begin(), items.end(), [](std::string_view item) { return item.empty(); })) return std::nullopt;
  return items;
}

// A number, or a percentage of `whole`.
std::optional<double> numberOrPercent(std::string_view item, double whole) {
  // For example, "50%" gives 50 when `whole` is 100 and 0.5 when `whole` is 1. A plain number is
  // returned as parsed.
  if (item.ends_with('%')) {
    auto value = parseNumber(item.substr(0, item.size() - 1));
    return value ? std::optional(*value / 100 * whole) : std::nullopt;
  }
  return parseNumber(item);
}

std::optional<double> alphaOf(const std::vector<std::string_view>& items) {
  // With no fourth item the colour is opaque.
  if (items.size() < 4) return 1.0;
  auto alpha = numberOrPercent(items[3], 1);
  return alpha ? std::optional(std::clamp(*alpha, 0.0, 1.0)) : std::nullopt;
}

// "rgb()" or "rgba()": channels 0..255 or percentages, clamped.
std::optional<CssColor> parseRgbFunction(std::string_view args) {
  auto items = colorArguments(args);
  if (!items) return std::nullopt;
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    const std::string_view item = (*items)[i];
    const bool percent = item.ends_with('%');
    auto value = parseNumber(percent ? item.substr(0, item.size() - 1) : item);
    if (!value) return std::nullopt;
    // Each channel may be a percentage or a plain number on its own. A percentage is divided by
    // 100 and a plain number by 255, so "300" clamps to 1.0 and "50%" gives 0.5.
    channels[i] = std::clamp(percent ? *value / 100 : *value / 255, 0.0, 1.0);
  }
  auto alpha = alphaOf(*items);
  if (!alpha) return std::nullopt;
  return CssColor{{channels[0], channels[1], channels[2]}, *alpha};
}

// "hsl()" or "hsla()": a hue in degrees (or with its unit) and saturation and lightness in percent.
std::optional<CssColor> parseHslFunction(std::string_view args) {
  auto items = colorArguments(args);
  if (!items) return std::nullopt;
  // Factors that turn each unit into degrees; for example, 400 grad times 0.9 gives 360.
  static constexpr std::pair<std::string_view, double> kAngles[] = {
      {"deg", 1}, {"grad", 0.9}, {"rad", 180 / std::numbers::pi}, {"turn", 360}};
  std::string_view hueText = (*items)[0];
  double unit = 1;
  // The first matching suffix wins. A hue ending in "grad" also ends in "rad", so "grad" must stay
  // before "rad" in the list.
  for (const auto& [suffix, factor] : kAngles)
    if (hueText.ends_with(suffix)) {
      hueText.remove_suffix(suffix.size());
      unit = factor;
      break;
    }
  auto hue = parseNumber(hueText);
  // Both are measured against 100, so "50%" and a bare "50" both give 50.
  auto saturation = numberOrPercent((*items)[1], 100), lightness = numberOrPercent((*items)[2], 100);
  auto alpha = alphaOf(*items);
  // The product is checked for finiteness because fmod of an infinite value gives NaN.
  if (!hue || !saturation || !lightness || !alpha || !std::isfinite(*hue * unit)) return std::nullopt;
  // fmod keeps the sign of the hue, so a negative result is shifted into 0..360; for example, -30
  // becomes 330.
  double h = std::fmod(*hue * unit, 360);
  if (h < 0) h += 360;
  const double s = std::clamp(*saturation / 100, 0.0, 1.0), l = std::clamp(*lightness / 100, 0.0, 1.0);
  // `a` is half the chroma. Each channel n (0 for red, 8 for green, 4 for blue) uses k = (n +
  // h/30) mod 12. For hsl(0, 100%, 50%), a is 0.5. Red has k = 0, so the min gives -3, clamped to
  // -1, giving 1. Green (k = 8) and blue (k = 4) both reach 1, giving 0.
  const double a = s * std::min(l, 1 - l);
  const auto channel = [&](double n) {
    const double k = std::fmod(n + h / 30, 12);
    return std::clamp(l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})), 0.0, 1.0);
  };
  return CssColor{{channel(0), channel(8), channel(4)}, *alpha};
}

// The percentage whose reading (p / 100) gives back the channel exactly, when a nearby one does.
std::string percentText(double channel) {
  double percent = channel * 100;
  // Starts from channel*100. While the formatted text reads back as a different channel, it moves
  // the percentage one representable double toward the side that would match, for at most eight
  // steps, then falls back to the plain text.
  for (int step = 0; step < 8; ++step) {
    std::string text = formatNumber(percent);
    if (parseNumber(text).value_or(-1) / 100 == channel) return text;
    percent = std::nextafter(percent, parseNumber(text).value_or(0) / 100 < channel ? 1e9 : -1e9);
  }
  return formatNumber(channel * 100);
}

// A channel as a percentage says it: the text, and the channel it reads back as (held to 0..1, as
// read). A channel no percentage says exactly is moved to the one its nearest text reads back as,
// so that a file read and saved again says what it said.
struct PercentChannel {
  double channel;
  std::string text;
};
PercentChannel percentChannel(double channel) {
  // If the best text reads back as another value, that value becomes the channel and is tried
  // again, for up to four rounds. The result is a channel that its own text states exactly. The
  // clamp matches the clamp parseRgbFunction applies when reading.
  for (int round = 0; round < 4; ++round) {
    std::string text = percentText(channel);
    const double back = std::clamp(parseNumber(text).value_or(0) / 100, 0.0, 1.0);
    if (back == channel) return {channel, std::move(text)};
    channel = back;
  }
  return {channel, percentText(channel)};
}

// True only for an exact k/255 inside 0..1. For example, 0.5 fails: 127.5 rounds to 128, and
// 128/255 is not 0.5.
bool onByteGrid(double channel) { return channel >= 0 && channel <= 1 && std::round(channel * 255) / 255 == channel; }

}  // namespace

std::optional<CssColor> parseCssColor(std::string_view text) {
  text = trim(text);
  // The hex digits are parsed before lowercasing; hexDigit accepts either case.
  if (text.starts_with("#")) return parseHex(text.substr(1));
  const std::string lower = asciiLowered(text);
  // Text ending in ")" with no known prefix falls through to the name search, where it fails.
  if (lower.ends_with(")"))
    for (const auto& [name, parse] : {std::pair{"rgb(", &parseRgbFunction}, std::pair{"rgba(", &parseRgbFunction},
                                      std::pair{"hsl(", &parseHslFunction}, std::pair{"hsla(", &parseHslFunction}})
      if (lower.starts_with(name)) {
        // The prefix and the closing parenthesis are cut off; "rgba(1,2,3,0.5)" passes
        // "1,2,3,0.5". Both rgb and rgba use one parser, so rgb may carry an alpha and rgba may
        // lack one.
        const std::size_t open = std::string_view(name).size();
        return parse(std::string_view(lower).substr(open, lower.size() - open - 1));
      }
  // lower_bound needs the table sorted in byte order. A name added out of order breaks the lookup
  // of its neighbours, and the exact-match check then rejects them.
  auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), lower,
                             [](const auto& entry, const std::string& key) { return entry.first < key; });
  if (it == std::end(kNamedColors) || it->first != lower) return std::nullopt;
  return CssColor{fromRgb24(it->second)};
}

std::string cssColorText(const doc::ThreeColor& color) {
  const double channels[3] = {color.red, color.green, color.blue};
  // A byte's worth, or a channel whose percentage reads back as one, is written as the byte; the
  // percentage is worked out only for a channel off the bytes.
  std::optional<PercentChannel> percents[3];
  double bytes[3];
  bool onGrid = true;
  for (int i = 0; i < 3; ++i) {
    bytes[i] = channels[i];
    // An off-grid channel is replaced by what its percentage text reads back as. If that value
    // lands on the grid, the hex form is still used.
    if (!onByteGrid(bytes[i])) {
      percents[i] = percentChannel(channels[i]);
      bytes[i] = percents[i]->channel;
    }
    onGrid = onGrid && onByteGrid(bytes[i]);
  }
  if (onGrid) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (double c : bytes) {
      // c*255 rounds to 0..255. The high and low halves pick the two digits, so 1.0 gives "ff".
      int byte = static_cast<int>(std::lround(c * 255));
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    }
    return text;
  }
  // Otherwise all three channels are written as percentages, including those on the grid, whose
  // text is worked out here. Only the three channels are written; no alpha is given to this
  // function.
  std::string text = "rgb(";
  for (int i = 0; i < 3; ++i)
    text += (percents[i] ? percents[i]->text : percentChannel(channels[i]).text) + (i < 2 ? "%, " : "%)");
  return text;
}

}  // namespace host::io
