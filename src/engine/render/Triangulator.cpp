/*
 * Cleans, measures and cuts up polygons given as lists of points. The sign of the area tells the
 * triangulation which way the outline runs, so it can walk it in one fixed direction and recognise
 * convex corners by a positive cross product. Nothing is kept between calls.
 */
#include "engine/render/Triangulator.h"

#include <algorithm>

namespace kv {

namespace {

// The point is inside when it is on the same side of all three edges. A zero counts for neither
// side, so points on an edge are inside too.
bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = (b - a).cross(p - a);
    float d2 = (c - b).cross(p - b);
    float d3 = (a - c).cross(p - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

float Triangulator::signed_area(const std::vector<Vec2>& p) {
    float a = 0.0f;
    // `j` trails `i` by one and starts at the last point, which closes the outline.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        a += p[j].cross(p[i]);
    }
    return a * 0.5f;
}

std::vector<std::size_t> Triangulator::distinct_points(std::span<const Vec2> pts) {
    std::vector<std::size_t> keep;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Compares with the last point kept, not the one before, so a run of tiny steps adds up
        // until it passes 1e-4. The last point is not compared with the first.
        if (keep.empty() || pts[keep.back()].distance_squared_to(pts[i]) > 1e-8f) {
            keep.push_back(i);
        }
    }
    return keep;
}

std::vector<int> Triangulator::triangulate(const std::vector<Vec2>& p) {
    std::vector<int> out;
    int n = static_cast<int>(p.size());
    if (n < 3) {
        return out;
    }
    std::vector<int> v(n);
    bool ccw = signed_area(p) > 0;
    for (int i = 0; i < n; ++i) {
        // Reversed when the area is not positive; the entries remain indices into `p`.
        v[i] = ccw ? i : n - 1 - i;
    }
    // Each pass clips one corner or stops, so n points give at most n - 2 triangles.
    int guard = 2 * n;
    while (v.size() > 2 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            int a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
            // Straight corners, with a cross product of 0, are passed over as well.
            if ((p[b] - p[a]).cross(p[c] - p[b]) <= 0) {
                continue;  // reflex corner
            }
            bool empty = true;
            for (int k : v) {
                if (k != a && k != b && k != c && point_in_triangle(p[k], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            // For the square (0,0) (1,0) (1,1) (0,1) this gives 3,0,1 and then 3,1,2.
            out.insert(out.end(), {a, b, c});
            v.erase(v.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            break;  // not simple: what is left is dropped rather than drawn wrongly
        }
    }
    return out;
}

Rect2 Triangulator::bounds_of(std::span<const Vec2> pts) {
    // Starts inside out, so the first point replaces both corners.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo, hi - lo};
}

}  // namespace kv
