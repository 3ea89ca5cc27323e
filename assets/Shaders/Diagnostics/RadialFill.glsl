// The radial fill test: the main texture clears inside a circle of the second UV set that grows
// from the fill's centre while _FillValue falls from 1 (all shown) to 0 (all clear). v_uv2 is 0.5
// at the centre and 0.5 away at the quad's farthest corner.
@blend alpha
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _FillValue;
in vec2 v_uv;
in vec2 v_uv2;
out vec4 fragColor;
void main() {
    vec4 colour = texture(_MainTex, v_uv) * _Color;
    colour.a *= step((1.0 - _FillValue) * 0.5, length(v_uv2 - vec2(0.5)));
    fragColor = colour;
}
