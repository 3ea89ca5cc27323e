// The reveal of one fill: the region's shape (_MainTex) stays in its highlight colour outside a
// circle that grows from the tapped point with _FillValue, and is clear inside it, so the final
// colour beneath spreads from the finger. v_uv2 is 0.5 at the tap and 0.5 away at the farthest
// corner; _FillTex is the soft edge, looked up across the band just ahead of the circle.
@blend alpha
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _FillTex;
uniform vec4 _Color;
uniform float _FillValue;
in vec2 v_uv;
in vec2 v_uv2;
out vec4 fragColor;
void main() {
    vec4 shape = texture(_MainTex, v_uv) * _Color;
    const float band = 0.06;
    float radius = _FillValue * (0.5 + band);
    float ahead = clamp((length(v_uv2 - vec2(0.5)) - radius) / band + 1.0, 0.0, 1.0);
    float cover = texture(_FillTex, vec2(ahead, 0.5)).a;
    fragColor = vec4(shape.rgb, shape.a * cover);
}
