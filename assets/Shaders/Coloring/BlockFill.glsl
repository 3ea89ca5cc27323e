// A filled block of the vector board, and its outlines and decoration: the vertex colour (the
// geometry's own). Depth-tested, so blocks batched by material still overlap in document order.
@blend alpha
@depth on
@common-vertex
@fragment
precision mediump float;
uniform vec4 _Color;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color * _Color; }
