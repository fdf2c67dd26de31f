/*
 * Works out directions, distances and unit conversions from plain numbers, draws random integers
 * and converts numbers to and from text. Most of it is stateless; the exceptions are the sequence
 * behind Rand and the text buffer behind the two GetStr functions.
 */
#include "framework/geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Callers get a pointer to this buffer, so two formatted numbers cannot be arguments of one call
// unless the first is copied.
static char m_strNum[128];

// The upper bound is excluded: Rand(3, 6) gives 3, 4 or 5. Equal or reversed bounds give low.
int Rand(int low, int high) {
  long range = static_cast<long>(high) - low;
  if (range <= 0) range = 1;
  // lrand48 is never seeded: every run draws the same sequence.
  return static_cast<int>(low + lrand48() % range);
}

double GetRadian(double x1, double y1, double x2, double y2) {
  // x difference first: 0 points down the screen, pi/2 to the right.
  return std::atan2(x2 - x1, y2 - y1);
}

double GetAngle(double x1, double y1, double x2, double y2) {
  return GetRadian(x1, y1, x2, y2) * 180.0 / kGamePi;
}

double GetDistance(double x1, double y1, double x2, double y2) {
  double dx = x1 - x2;
  double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

double GetDistance3(double x1, double y1, double z1, double x2, double y2, double z2) {
  double dx = x1 - x2;
  double dy = y1 - y2;
  double dz = z1 - z2;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double GetRadianAngle(double degrees) { return degrees * kGamePi / 180.0; }

double GetAngleRadian(double radians) { return radians * 180.0 / kGamePi; }

// Adds one turn at most, which suits the -pi to pi of GetRadian: -pi/2 becomes 270. Values of a
// full turn or more are not reduced.
double GetAngleRadian360(double radians) {
  double degrees = radians * 180.0 / kGamePi;
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

// The x difference is reversed, so (0,0) to (10,-10) gives 45. Results lie between -90 and 90, and
// opposite directions give the same angle. Equal x gives plus or minus 90, and two equal points
// give NaN.
double GetBetweenAngle(double x1, double y1, double x2, double y2) {
  float ratio = static_cast<float>((y2 - y1) / (x1 - x2));
  return std::atan(ratio) * 180.0 / kExactPi;
}

float DistanceBetweenPoints(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

float AngleBetweenPoints(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::atan((y2 - y1) / (x1 - x2)) * 180.0 / kExactPi);
}

// The angle runs from 0 to 180 and does not tell which way the turn goes. A line of zero length
// makes the division 0/0 and the result NaN.
float AngleBetweenLines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                        float by2) {
  float ax = ax2 - ax1, ay = ay2 - ay1;
  float bx = bx2 - bx1, by = by2 - by1;
  float lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  return static_cast<float>(std::acos((ax * bx + ay * by) / lengths) * 180.0 / kExactPi);
}

float CalAngleBetweenTwoPoint(_MPOINT p, _MPOINT q, signed char side) {
  const double k = 360.0 / kGamePi;
  // A quarter turn of p, its direction chosen by side: p (1, 0) gives (0, 1) for a non-zero side
  // and (0, -1) for zero.
  _MPOINT n = side ? _MPOINT{-p.y, p.x} : _MPOINT{p.y, -p.x};
  double qLength = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y);
  double nLength = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y);
  double pLength = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y);
  double t = std::acos((static_cast<double>(n.x) * q.x + static_cast<double>(n.y) * q.y) / (nLength * qLength)) * k;
  double b = std::acos((static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y) / (pLength * qLength)) * k;
  return static_cast<float>(t > 90 ? 360.0 - b : b);
}

float CalAngleBetweenTwoPointPos(double x1, double y1, double x2, double y2, signed char side) {
  return CalAngleBetweenTwoPoint({static_cast<float>(x1), static_cast<float>(y1)},
                                 {static_cast<float>(x2), static_cast<float>(y2)}, side);
}

const char* GetStrFromInt(int n) {
  std::snprintf(m_strNum, sizeof m_strNum, "%d", n);
  return m_strNum;
}

const char* GetStrFromFloat(float f) {
  std::snprintf(m_strNum, sizeof m_strNum, "%.2f", f);
  return m_strNum;
}

// Null and text without a leading number both give 0, so a caller cannot tell them from a real
// zero. m_strNum is not touched.
int GetIntFromStr(const char* text) { return text ? std::atoi(text) : 0; }
