// Reveals the main texture inside a circle of the second UV set: radius _FillValue around 0.5.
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
    colour.a *= step(length(v_uv2 - vec2(0.5)), _FillValue);
    fragColor = colour;
}
