// The fill of one tapped block: its final look (the vertex colour, or with _Textured set the fill
// texture _FinalTex at the vertex's place in the picture) spreads over the highlight pattern
// (_BgTex) in a circle from the touch point (_TouchUv, in the block's coordinates), whose radius
// grows with _Progress (0 to 1) until it covers the block's bounds: the far corner (_FarthestUv)
// times sqrt(2) reaches every corner.
@blend off
@depth on
@vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform vec4 _BgTex_ST;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_bgUv;
out vec2 v_local;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
    v_bgUv = a_uv * _BgTex_ST.xy + _BgTex_ST.zw;
    v_local = a_position.xy;
}
@fragment
precision highp float;
uniform sampler2D _BgTex;
uniform sampler2D _FinalTex;
uniform float _Textured;
uniform vec4 _TouchUv;
uniform vec4 _FarthestUv;
uniform float _Progress;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_bgUv;
in vec2 v_local;
out vec4 fragColor;
void main() {
    float reach = distance(_FarthestUv.xy, _TouchUv.xy) * 1.4143 * clamp(_Progress, 0.0, 1.0);
    float edge = max(reach * 0.06, 1e-4);
    float covered = 1.0 - smoothstep(reach - edge, reach, distance(v_local, _TouchUv.xy));
    vec3 background = texture(_BgTex, v_bgUv).rgb;
    vec3 final = mix(v_color.rgb, texture(_FinalTex, v_uv).rgb, _Textured);
    fragColor = vec4(mix(background, final, covered), 1.0);
}
