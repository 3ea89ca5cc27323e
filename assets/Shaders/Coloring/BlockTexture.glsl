// A filled block of a picture with a fill texture: the texture at the vertex's place in the picture.
@blend off
@depth on
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, v_uv).rgb, 1.0); }
