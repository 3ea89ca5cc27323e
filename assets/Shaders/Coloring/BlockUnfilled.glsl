// An unfilled block of another colour than the selected one: plain white (_Color).
@blend off
@depth on
@common-vertex
@fragment
precision mediump float;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = vec4(_Color.rgb, 1.0); }
