#include "platform/host/doc/geometry.h"

#include <algorithm>
#include <cmath>

namespace host::doc {

sdk::RealMatrix concatMatrices(const sdk::RealMatrix& first, const sdk::RealMatrix& then) {
  return {then.a * first.a + then.c * first.b,  then.b * first.a + then.d * first.b,
          then.a * first.c + then.c * first.d,  then.b * first.c + then.d * first.d,
          then.a * first.tx + then.c * first.ty + then.tx, then.b * first.tx + then.d * first.ty + then.ty};
}

void BoundsBuilder::addPoint(sdk::RealPoint p) {
  if (!rect_) {
    rect_ = sdk::RealRect{p.h, p.v, p.h, p.v};
    return;
  }
  rect_->left = std::min(rect_->left, p.h);
  rect_->right = std::max(rect_->right, p.h);
  rect_->bottom = std::min(rect_->bottom, p.v);
  rect_->top = std::max(rect_->top, p.v);
}

void BoundsBuilder::addRect(const sdk::RealRect& r) {
  addPoint({r.left, r.top});
  addPoint({r.right, r.bottom});
}

namespace {

double cubicAt(double a, double b, double c, double d, double t) {
  double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where the derivative of one coordinate of the cubic vanishes.
int turningParameters(double a, double b, double c, double d, double out[2]) {
  // B'(t)/3 = qa t^2 + qb t + qc
  double qa = -a + 3 * b - 3 * c + d;
  double qb = 2 * (a - 2 * b + c);
  double qc = b - a;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  double scale = std::max({std::fabs(qa), std::fabs(qb), std::fabs(qc)});
  if (scale == 0) return 0;
  if (std::fabs(qa) <= 1e-12 * scale) {
    if (qb != 0) keep(-qc / qb);
    return n;
  }
  double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return 0;
  // The stable form of the quadratic formula avoids cancellation.
  double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
  keep(q / qa);
  if (q != 0) keep(qc / q);
  return n;
}

}  // namespace

void BoundsBuilder::addCubic(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3) {
  addPoint(p0);
  addPoint(p3);
  double ts[4];
  int n = turningParameters(p0.h, p1.h, p2.h, p3.h, ts);
  n += turningParameters(p0.v, p1.v, p2.v, p3.v, ts + n);
  for (int i = 0; i < n; ++i)
    addPoint({cubicAt(p0.h, p1.h, p2.h, p3.h, ts[i]), cubicAt(p0.v, p1.v, p2.v, p3.v, ts[i])});
}

}  // namespace host::doc
