/*
 * Turns eastings and northings back into latitude and longitude. The false easting and northing
 * come off first, then the record's spheroid picks the closed sphere formulas or the footpoint
 * series, and the radians that come out are converted to degrees at the end. The record must have
 * been set up for UTM beforehand, because its scale, central meridian and arc values are used as
 * they stand.
 */
#include <cmath>

#include "engine/projection.h"

namespace projkit {

namespace {

// 151/96 one unit in the last place below its nearest double: the footpoint series has always
// used this value.
constexpr double kFootSin6Coef = 1.5729166666666665;
constexpr double kSixth = 0.16666666666666666;
constexpr double kTwentyFourth = 0.041666666666666664;
constexpr double kOneTwentieth = 0.008333333333333333;    // the double nearest 1/120
constexpr double kSevenTwentieth = 0.001388888888888889;  // the double nearest 1/720

void SphereInverse(const ProjectionParams& p, double x, double y, double& phi, double& lambda) {
    const double ak = p.semiMajor * p.scale;
    const double bigX = x / ak;
    const double d = y / ak + p.originLatitude;
    phi = std::asin(std::sin(d) / std::cosh(bigX));
    // The one-argument arctangent keeps the longitude within 90 degrees of the central meridian.
    lambda = p.centralMeridian + std::atan(std::sinh(bigX) / std::cos(d));
}

// Finds the latitude on the central meridian with the same meridian arc (the footpoint), then
// corrects it for the distance x from that meridian. With e2 = 0 the footpoint is simply mu and
// both radii equal a.
void EllipsoidInverse(const ProjectionParams& p, double x, double y, double& phi, double& lambda) {
    const double a = p.semiMajor;
    const double k0 = p.scale;
    const double e2 = p.eccSquared;

    // The sign of y carries the hemisphere: a southern northing of 9999000 gives y = -1000 and a
    // negative latitude.
    const double m = a * p.arcAtOrigin + y / k0;
    const double mu = m / (a * p.arcCoef1);
    const double root = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - root) / (1.0 + root);
    const double e1p2 = e1 * e1;
    const double e1p3 = e1p2 * e1;
    const double e1p4 = e1p3 * e1;
    // Three terms of the footpoint series, without the sin 8mu term.
    const double phi1 = mu + (1.5 * e1 - 0.84375 * e1p3) * std::sin(2.0 * mu) +
                        (1.3125 * e1p2 - 1.71875 * e1p4) * std::sin(4.0 * mu) +
                        kFootSin6Coef * e1p3 * std::sin(6.0 * mu);

    const double ep2 = e2 / (1.0 - e2);
    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double tanPhi1 = std::tan(phi1);
    const double w = 1.0 - e2 * sinPhi1 * sinPhi1;
    // Radii of curvature at the footpoint: n1 across the meridian, r1 along it.
    const double n1 = a / std::sqrt(w);
    const double r1 = a * (1.0 - e2) / std::pow(w, 1.5);
    const double t1 = tanPhi1 * tanPhi1;
    const double c1 = ep2 * cosPhi1 * cosPhi1;
    const double d = x / (n1 * k0);
    const double d2 = d * d;
    const double d3 = d2 * d;
    const double d4 = d3 * d;
    const double d5 = d4 * d;
    const double d6 = d5 * d;

    // Even powers of d only, so points equally far east and west get the same latitude; at d = 0
    // it is phi1.
    phi =
        phi1 - (n1 * tanPhi1 / r1) *
                   (d2 * 0.5 -
                    (5.0 + 3.0 * t1 + 10.0 * c1 - 4.0 * c1 * c1 - 9.0 * ep2) * d4 * kTwentyFourth +
                    (61.0 + 90.0 * t1 + 298.0 * c1 + 45.0 * t1 * t1 - 252.0 * ep2 - 3.0 * c1 * c1) *
                        d6 * kSevenTwentieth);
    // Odd powers of d, so the offset takes the sign of x. Dividing by cosPhi1 makes it grow
    // towards the poles.
    lambda = p.centralMeridian +
             (d - (1.0 + 2.0 * t1 + c1) * d3 * kSixth +
              (5.0 - 2.0 * c1 + 28.0 * t1 - 3.0 * c1 * c1 + 8.0 * ep2 + 24.0 * t1 * t1) * d5 *
                  kOneTwentieth) /
                 cosPhi1;
}

}  // namespace

void UtmToLatLongDegrees(const ProjectionParams& record, double easting, double northing,
                         double& latitude, double& longitude) {
    const double x = easting - record.falseEasting;
    const double y = northing - record.falseNorthing;
    double phi = 0.0;
    double lambda = 0.0;
    // Only index 0 takes the closed formulas; 7 has the sphere's constants but runs the series.
    if (record.spheroid == 0) {
        SphereInverse(record, x, y, phi, lambda);
    } else {
        EllipsoidInverse(record, x, y, phi, lambda);
    }
    latitude = RadToDeg(phi);
    longitude = RadToDeg(lambda);
}

void UtmToLatLong(const ProjectionParams& record, double easting, double northing, float& latitude,
                  float& longitude) {
    double latitudeDegrees = 0.0;
    double longitudeDegrees = 0.0;
    UtmToLatLongDegrees(record, easting, northing, latitudeDegrees, longitudeDegrees);
    latitude = static_cast<float>(latitudeDegrees);
    longitude = static_cast<float>(longitudeDegrees);
}

}  // namespace projkit
