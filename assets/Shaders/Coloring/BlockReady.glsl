// An unfilled block of the selected colour: the highlight pattern of _MainTex, tiled over the
// picture through UV set 0 (the vertex's place in the picture) and its scale.
@blend off
@depth on
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, v_uv).rgb * _Color.rgb, 1.0); }
