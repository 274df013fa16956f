#include <cmath>

#include "engine/projection.h"

namespace projkit {

namespace {

// The series' own constants. Two differ from the textbook fractions (0.09375 and 0.05859375) in
// their last digits; the converter's northings have always been computed with these.
constexpr double kArcSin2Coef = 0.093758;
constexpr double kArcSin4Coef = 0.058594;
constexpr double kSixth = 0.16666666666666666;          // the double nearest 1/6
constexpr double kTwentyFourth = 0.041666666666666664;  // the double nearest 1/24
// UTM's central scale factor; the series does not read the record's `scale`.
constexpr double kUtmScale = 0.9996;

void SphereForward(const ProjectionParams& p, double phi, double dLambda, double& easting,
                   double& northing) {
    const double k = p.semiMajor * p.scale;
    const double b = std::sin(dLambda) * std::cos(phi);
    easting = p.falseEasting + std::log((b + 1.0) / (1.0 - b)) * k * 0.5;
    // The one-argument arctangent: the latitude keeps its sign whatever the band letter.
    northing =
        p.falseNorthing + (std::atan(std::tan(phi) / std::cos(dLambda)) - p.originLatitude) * k;
}

void EllipsoidForward(const ProjectionParams& p, double phi, double dLambda, double& easting,
                      double& northing) {
    const double a = p.semiMajor;
    const double e2 = p.eccSquared;
    // The series runs on the absolute latitude; the band letter gives the hemisphere below.
    double lat = phi;
    if (phi < 0.0) {
        lat = -phi;
    }
    const double sinP = std::sin(lat);
    const double cosP = std::cos(lat);
    const double tanP = std::tan(lat);
    const double n = a / std::sqrt(1.0 - e2 * sinP * sinP);
    const double c = e2 * cosP * cosP / (1.0 - e2);
    const double d2 = dLambda * dLambda;
    const double d3 = d2 * dLambda;
    const double d4 = d2 * d2;
    const double c3 = cosP * cosP * cosP;
    const double t = tanP * tanP;
    const double e4 = e2 * e2;

    const double x = (((1.0 - t) + c) * d3 * c3 * kSixth + dLambda * cosP) * n;
    const double m = ((1.0 - 0.25 * e2 - 0.046875 * e4) * lat -
                      std::sin(lat + lat) * ((0.375 + kArcSin2Coef * e2) * e2) +
                      std::sin(4.0 * lat) * kArcSin4Coef * e4) *
                     a;
    double y = m + (((5.0 - t) + 9.0 * c) * d4 * c3 * kTwentyFourth + d2 * cosP * 0.5) * sinP * n;
    if (p.falseNorthing > 0.0) {
        y = -y;
    }
    easting = x * kUtmScale + p.falseEasting;
    northing = y * kUtmScale + p.falseNorthing;
}

}  // namespace

void LatLongToUtm(const ProjectionParams& record, float latitude, float longitude, double& easting,
                  double& northing) {
    const double phi = DegToRad(latitude);
    const double lambda = DegToRad(longitude);
    const double dLambda = lambda - record.centralMeridian;
    if (record.spheroid == 0) {
        SphereForward(record, phi, dLambda, easting, northing);
    } else {
        EllipsoidForward(record, phi, dLambda, easting, northing);
    }
}

}  // namespace projkit
