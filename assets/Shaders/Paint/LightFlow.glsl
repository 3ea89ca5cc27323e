// The light sweep over a finished picture: a soft diagonal band of light crosses the picture from
// its lower left to its upper right as _FillValue falls from 1 to 0.
@blend alpha
@common-vertex
@fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _FillValue;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 colour = texture(_MainTex, v_uv) * v_color * _Color;
    float along = (v_uv.x + v_uv.y) * 0.5;
    float centre = mix(1.25, -0.25, clamp(_FillValue, 0.0, 1.0));
    float band = 1.0 - smoothstep(0.0, 0.12, abs(along - centre));
    colour.rgb = mix(colour.rgb, vec3(1.0), band * 0.55 * colour.a);
    fragColor = colour;
}
