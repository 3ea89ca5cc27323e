// Number labels: glyph coverage from the shared atlas (an Alpha8 page) times the vertex colour,
// which carries each label's colour and its zoom fade. Coverage is sharpened a little so digits
// scaled well below their raster size keep clean edges.
@blend alpha
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    float coverage = texture(_MainTex, v_uv).a;
    coverage = smoothstep(0.2, 0.8, coverage);
    fragColor = vec4(v_color.rgb * _Color.rgb, v_color.a * _Color.a * coverage);
}
