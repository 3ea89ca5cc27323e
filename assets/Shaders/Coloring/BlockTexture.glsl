// _MainTex at the vertex's place in the picture (UV set 0, through its scale) times _Color: a filled
// block of a picture with a fill texture, and the highlight pattern of the selected colour's open
// blocks.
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
