/*
 * Describes the explosion filter's record as a table of rows tying each field of ExplosionPGParams
 * to its key, range, default, action key and panel control. Defaulting, writing and reading go
 * through the shared record functions with that table. The seed row "J" has an action key but no
 * default or control, and reproduceRandom has no row, so the defaulting and reading paths set them
 * by hand.
 */
#include "presets/records/explosion.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ExplosionPGParams;
// The controls are those of the explosion panel (dialog 659).
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Whole(1, 32767).Default(200).Action("cpNm", "数量: ").Control(1479, 1, 0),
    KALEIDON_KEY(R, "B", RecordBool, keepAngle).Default(0).Action("kpAg", "角度を保つ: ").Control(1521),
    KALEIDON_KEY(R, "C", RecordReal, angleJitter).Degrees(0, 360).Default(Radians(360)).Action("rAng", "放射角のゆれ: ")
        .Control(1481, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, centerRadius).Points(-16383, 16383).Default(30).Action("rdus", "中心部の半径: ")
        .Control(1486, 1, 4),
    KALEIDON_KEY(R, "E", RecordReal, spread).Points(-16383, 16383).Default(150)
        .Action("rRng", "広がり: ").Control(1488, 1, 4),
    // A spacing outside the list pushes the copies at constant speed.
    KALEIDON_KEY(R, "F", RecordInt, spacing).OneOfOrOther(kDecelerating, kAccelerating).Default(kAccelerating)
        .Action("stKd", "間隔: ").Control(1483),
    KALEIDON_KEY(R, "G", RecordBool, showCenter).Default(0).Action("crsH", "中心点を表示: ").Control(1522),
    KALEIDON_KEY(R, "H", RecordReal, tipSize).Percent(-20000, 20000).Default(2.0)
        .Action("pers", "先端のサイズ: ").Control(1490, 1, 3),
    KALEIDON_KEY(R, "J", RecordInt, seed).Missing(-1).Action("seed", ""),
    KALEIDON_KEY(R, "K", RecordInt, fadeMode).OneOf(kFadeInward, kFadeRandom).Missing(kFadeInward)
        .Default(kFadeInward).Action("trpS", "透明化: ").Control(1843),
    KALEIDON_KEY(R, "L", RecordReal, opacity).Percent(0, 100).Missing(0.0).Default(0.0).Action("opaq", "- 不透明度: ")
        .Control(1841, 1, 3),
};

}  // namespace

std::span<const RecordKey> ExplosionParamKeys() { return kKeys; }

// The seed comes from DefaultSeed after the table pass, because its row gives no default.
void SetDefaultExplosionParams(R& b) {
  SetRecordDefaults(b.header, kKeys);
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
}

void WriteExplosionParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

// The default preset index skips the text and returns the built-in defaults with a new seed.
void ReadExplosionParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultExplosionParams(b);
    return;
  }
  // A record without "K" or "L" reads inward fading and an opacity of 0.
  ReadRecordKeys(text, b.header, kKeys);
  // Set after the read because no row carries it.
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
