#pragma once
// An editable curve of keys (time, value and the slopes either side), evaluated with cubic
// Hermite segments and held flat outside its first and last keys. An empty curve is the
// identity, so a tween without a curve of its own is unchanged by it.
#include <vector>

namespace engine {

struct TweenKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class TweenCurve {
public:
    TweenCurve() = default;
    explicit TweenCurve(std::vector<TweenKey> keys);
    static TweenCurve Linear() { return TweenCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
    static TweenCurve EaseInOut() { return TweenCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

    float Evaluate(float t) const;
    const std::vector<TweenKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<TweenKey> keys_;
};

}  // namespace engine
