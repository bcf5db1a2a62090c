#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Axis-aligned rectangle by its lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

// The 2D part of a transform: scale, then rotation about z, then translation. Rotations about
// x and y are kept on the objects but take no part in placing them on the screen.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
    Vec3 t;
    float scaleZ = 1;

    static Affine2 FromTrs(Vec3 position, float rotationZDegrees, Vec3 scale) {
        const float radians = rotationZDegrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position, scale.z};
    }
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y, p.z * scaleZ + t.z};
    }
    Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z * scaleZ}; }
    Affine2 operator*(const Affine2& o) const {
        Affine2 r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.t = Apply(o.t);
        r.scaleZ = scaleZ * o.scaleZ;
        return r;
    }
    // A degenerate transform (a zero scale) has no inverse; it maps everything to its origin.
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        Affine2 r;
        if (det == 0 || scaleZ == 0) {
            r.a = r.b = r.c = r.d = 0;
            r.t = {-t.x, -t.y, -t.z};
            return r;
        }
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.scaleZ = 1 / scaleZ;
        const Vec3 mt = r.ApplyVector(t);
        r.t = {-mt.x, -mt.y, -mt.z};
        return r;
    }
    // The length of the unit x and y axes after the transform.
    Vec2 AxisScale() const { return {std::hypot(a, b), std::hypot(c, d)}; }
};

}  // namespace engine
