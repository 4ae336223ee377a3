// A body sprite that can build its body's fixtures from a list of polygon vertices.
#pragma once

#include "game/ui/match/shuffle/b2_body_sprite.h"

struct b2FixtureDef;
struct b2Vec2;

/// A body sprite for walls and vessels: bodies made of several convex polygons.
class CxUiB2Barrier : public CxUiB2BodySprite {
  public:
    /// Polygon skin radius of the built fixtures, metres.
    static constexpr float kSkinRadius = 0.01f;

    /// Creates one fixture on `body` for each of the count / perPolygon (integer division)
    /// consecutive groups of perPolygon vertices: a polygon of that group with a skin radius of
    /// 0.01 m, with the other settings of `fixtureDef`. Groups that cannot make a polygon (fewer
    /// than 3 or more than the library's 8 vertices, or points that collapse into a line) are
    /// left out. Returns the number of fixtures made.
    static int createFixtureWithVertices(const b2Vec2* vertices, int count, int perPolygon, b2Body* body,
                                         b2FixtureDef* fixtureDef);
};
