// The spheroids of the list as their defining bodies state them: what the exact projection runs
// on, and what the legacy engine's rounded constants (engine/projection.cpp) are measured
// against.
#pragma once

#include "engine/projection.h"

namespace projkit {

// How a spheroid is defined: its semi-major axis and either its inverse flattening or its
// semi-minor axis, exactly as the defining body states them.
struct EllipsoidDefinition {
    const char* name;          // the spheroid list's text
    double semiMajorMetres;    // a; the radius for the sphere rows
    double inverseFlattening;  // 1/f where that is the defining value, else 0
    double semiMinorMetres;    // b where that is the defining value, else 0
    const char* source;        // where the values are defined
};

// The eight spheroids of the list, in index order.
extern const EllipsoidDefinition kEllipsoidDefinitions[kSpheroidCount];

// The flattening f of a definition: 1 / (1/f), (a - b) / a, or 0 for a sphere.
double Flattening(const EllipsoidDefinition& definition) noexcept;

}  // namespace projkit
