#pragma once
// Random numbers, distances, directions and number-to-text conversion.
//
// Two values of pi are in use and both matter: the radian/degree conversions use
// the game's own 3.141592265, while the between-angle helpers use the exact pi.
// Unit headings and touch steps are stored as GetRadian results, so these
// formulas must not be "fixed".

struct _MPOINT {
  float x;
  float y;
};

// The game's pi for degree conversions (deliberately not the exact value).
constexpr double kGamePi = 3.141592265;
constexpr double kExactPi = 3.141592653589793;

int Rand(int low, int high);

double GetRadian(double x1, double y1, double x2, double y2);
double GetAngle(double x1, double y1, double x2, double y2);
double GetDistance(double x1, double y1, double x2, double y2);
double GetDistance3(double x1, double y1, double z1, double x2, double y2, double z2);
double GetRadianAngle(double degrees);
double GetAngleRadian(double radians);
double GetAngleRadian360(double radians);
double GetBetweenAngle(double x1, double y1, double x2, double y2);

float DistanceBetweenPoints(float x1, float y1, float x2, float y2);
float AngleBetweenPoints(float x1, float y1, float x2, float y2);
float AngleBetweenLines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                        float by2);

float CalAngleBetweenTwoPoint(_MPOINT p, _MPOINT q, signed char side);
float CalAngleBetweenTwoPointPos(double x1, double y1, double x2, double y2, signed char side);

// These three share one 128-byte buffer: each call overwrites the last result.
const char* GetStrFromInt(int n);
const char* GetStrFromFloat(float f);
int GetIntFromStr(const char* text);
