// A body sprite that can build its body's fixtures from a list of polygon vertices.
#include "game/ui/match/shuffle/b2_barrier.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

/// Whether the points span a polygon the library builds as given: three of them, after the
/// library's welding of points closer than half a linear slop, enclose more than a sliver.
bool hasHull(const b2Vec2* points, int count) {
    const float weld = 0.5f * b2_linearSlop;
    const float minArea = b2_linearSlop * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (b2DistanceSquared(points[i], points[j]) < weld * weld) continue;
            for (int k = j + 1; k < count; ++k) {
                const float area = 0.5f * std::fabs(b2Cross(points[j] - points[i], points[k] - points[i]));
                if (area > minArea) return true;
            }
        }
    }
    return false;
}

}  // namespace

int CxUiB2Barrier::createFixtureWithVertices(const b2Vec2* vertices, int count, int perPolygon, b2Body* body,
                                             b2FixtureDef* fixtureDef) {
    if (!vertices || !body || !fixtureDef || perPolygon < 3 || perPolygon > b2_maxPolygonVertices) return 0;
    const b2Shape* givenShape = fixtureDef->shape;
    int made = 0;
    for (int group = 0; group < count / perPolygon; ++group) {
        const b2Vec2* points = vertices + group * perPolygon;
        // The library replaces a group whose hull is degenerate with a 2 m box; such a group is
        // a mistake of the caller, so it is left out rather than built as something else.
        if (!hasHull(points, perPolygon)) continue;
        b2PolygonShape shape;
        shape.Set(points, perPolygon);
        shape.m_radius = kSkinRadius;
        fixtureDef->shape = &shape;
        body->CreateFixture(fixtureDef);
        ++made;
    }
    fixtureDef->shape = givenShape;
    return made;
}
