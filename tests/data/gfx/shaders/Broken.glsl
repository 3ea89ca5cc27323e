@common-vertex
@fragment
precision mediump float;
out vec4 fragColor;
void main() { fragColor = undefinedThing; }
