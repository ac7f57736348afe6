// The interactive page of `modhost view --html` and `run --html`: the layer
// in 3D with three.js, the four views of Modeler as presets, the selection
// in the pictures' yellow, and what a click picks. The layer arrives as
// base64 blocks of little-endian arrays (html_page.cpp writes them).
//
// Drawing: one shared position buffer and, per style, one merged index
// buffer (unselected faces, unselected edges, selected faces, selected
// edges, points, selected points and the markers of selected polygons), so
// that a million polygons are a handful of draw calls; each edge is drawn
// once, however many polygons share it. A large layer leaves out its grey
// edges while it turns, and its unselected points always. Picking: a ray test
// on the CPU over the polygons' fan triangles (Moller-Trumbore), then the
// nearest 2-point polygon or point on screen when no face is hit.
(function () {
  "use strict";
  const scene = JSON.parse(document.getElementById("scene").textContent);
  const picked = document.getElementById("picked");
  const canvas = document.getElementById("canvas");

  function block(name) {
    const text = document.getElementById("data-" + name).textContent;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  }

  // Modeler's world is left-handed (X right, Y up, Z away in the Front
  // view); three.js is right-handed, so Z is mirrored on the way in.
  const positions = new Float32Array(block("positions"));
  for (let i = 2; i < positions.length; i += 3) positions[i] = -positions[i];
  const pointCount = positions.length / 3;
  const counts = new Uint16Array(block("counts"));
  const vertices = new Uint32Array(block("vertices"));
  const polygonCount = counts.length;
  const starts = new Uint32Array(polygonCount + 1);
  for (let i = 0; i < polygonCount; ++i) starts[i + 1] = starts[i] + counts[i];
  const types = new Uint8Array(block("types"));
  const surfaces = new Int32Array(block("surfaces"));
  const parts = new Int32Array(block("parts"));
  const setPoints = new Uint32Array(block("set-points"));
  const states = scene.states.map((state, k) => ({
    name: state.name,
    label: state.label,
    points: new Uint8Array(block("points-" + k)),
    polygons: new Uint8Array(block("polygons-" + k)),
  }));

  // The bounds of the finite positions, the centre and radius of their box.
  const low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
  for (let i = 0; i < positions.length; i += 3)
    for (let a = 0; a < 3; ++a) {
      const v = positions[i + a];
      if (!isFinite(v)) continue;
      if (v < low[a]) low[a] = v;
      if (v > high[a]) high[a] = v;
    }
  for (let a = 0; a < 3; ++a) if (low[a] > high[a]) low[a] = high[a] = 0;
  const centre = new THREE.Vector3((low[0] + high[0]) / 2, (low[1] + high[1]) / 2,
                                   (low[2] + high[2]) / 2);
  let radius = Math.hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) / 2;
  if (!(radius > 0)) radius = 1;

  const renderer = new THREE.WebGLRenderer({canvas: canvas, antialias: true,
                                            preserveDrawingBuffer: true});
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0x7a7a7a);  // the pictures' viewport grey
  const world = new THREE.Scene();
  const positionAttribute = new THREE.BufferAttribute(positions, 3);

  const kSelection = 0xffde00;  // the pictures' yellow (view_palette.h)
  function faceMaterial(color) {
    return new THREE.MeshBasicMaterial({color: color, side: THREE.DoubleSide, polygonOffset: true,
                                        polygonOffsetFactor: 1, polygonOffsetUnits: 1});
  }
  const styles = {
    faces: new THREE.Mesh(new THREE.BufferGeometry(), faceMaterial(0xa4a4a4)),
    edges: new THREE.LineSegments(new THREE.BufferGeometry(),
                                  new THREE.LineBasicMaterial({color: 0x242424})),
    points: new THREE.Points(new THREE.BufferGeometry(),
                             new THREE.PointsMaterial({color: 0x1e1e1e, size: 3,
                                                       sizeAttenuation: false})),
    selectedFaces: new THREE.Mesh(new THREE.BufferGeometry(), faceMaterial(kSelection)),
    selectedEdges: new THREE.LineSegments(new THREE.BufferGeometry(),
                                          new THREE.LineBasicMaterial({color: kSelection})),
    selectedPoints: new THREE.Points(new THREE.BufferGeometry(),
                                     new THREE.PointsMaterial({color: kSelection, size: 7,
                                                               sizeAttenuation: false})),
  };
  for (const name of Object.keys(styles)) {
    const object = styles[name];
    object.geometry.setAttribute("position", positionAttribute);
    object.frustumCulled = false;
    world.add(object);
  }
  // A square at the centre of every selected polygon, so that a small one
  // shows among many, as in the pictures.
  const markers = new THREE.Points(new THREE.BufferGeometry(),
                                   new THREE.PointsMaterial({color: kSelection, size: 5,
                                                             sizeAttenuation: false}));
  markers.frustumCulled = false;
  world.add(markers);

  // Every edge once, however many polygons share it: an open-addressed
  // table of the edges' (lower, higher) points, kept to look edges up.
  const edgeTable = (function () {
    let total = 0;
    for (let p = 0; p < polygonCount; ++p) total += counts[p] >= 3 ? counts[p] : counts[p] === 2 ? 1 : 0;
    let size = 2;
    while (size < 2 * total) size *= 2;
    const slots = new Int32Array(size).fill(-1);
    const low = new Uint32Array(total), high = new Uint32Array(total);
    let count = 0;
    // The edge's number, added when `add` and new; -1 when absent.
    function find(u, v, add) {
      const a = Math.min(u, v), b = Math.max(u, v);
      let h = (Math.imul(a, 0x9e3779b1) ^ Math.imul(b, 0x85ebca77)) & (size - 1);
      for (;;) {
        const e = slots[h];
        if (e < 0) {
          if (!add) return -1;
          slots[h] = count, low[count] = a, high[count] = b;
          return count++;
        }
        if (low[e] === a && high[e] === b) return e;
        h = (h + 1) & (size - 1);
      }
    }
    forEachEdge((p, u, v) => find(u, v, true));
    return {count: count, low: low, high: high, find: find};
  })();

  // Calls visit(polygon, u, v) for each edge of each polygon: a closed loop
  // for 3 points or more, the one segment of a 2-point polygon.
  function forEachEdge(visit, only) {
    const each = (p) => {
      const n = counts[p], first = starts[p];
      if (n === 2) visit(p, vertices[first], vertices[first + 1]);
      if (n >= 3)
        for (let k = 0; k < n; ++k) visit(p, vertices[first + k], vertices[first + (k + 1) % n]);
    };
    if (only) only.forEach(each);
    else for (let p = 0; p < polygonCount; ++p) each(p);
  }

  // Unselected points are drawn only while they are few enough to tell apart;
  // selected ones always.
  const kMostPointsShown = 20000;

  // Each style's index buffer for one state's selection, two passes: count,
  // then fill. An edge of a selected polygon is yellow.
  function showState(state) {
    let faces = [0, 0], marks = 0;
    const selected = [];
    for (let p = 0; p < polygonCount; ++p) {
      const n = counts[p], s = state.polygons[p] ? 1 : 0;
      if (n >= 3) faces[s] += 3 * (n - 2);
      if (s) selected.push(p);
      if (s && n >= 1) ++marks;
    }
    const face = [new Uint32Array(faces[0]), new Uint32Array(faces[1])];
    const markerPositions = new Float32Array(3 * marks);
    faces = [0, 0], marks = 0;
    for (let p = 0; p < polygonCount; ++p) {
      const n = counts[p], first = starts[p], s = state.polygons[p] ? 1 : 0;
      const f = face[s];
      for (let k = 1; k + 1 < n; ++k) {
        f[faces[s]++] = vertices[first];
        f[faces[s]++] = vertices[first + k];
        f[faces[s]++] = vertices[first + k + 1];
      }
      if (s && n >= 1) {
        let x = 0, y = 0, z = 0;
        for (let k = 0; k < n; ++k) {
          const v = 3 * vertices[first + k];
          x += positions[v], y += positions[v + 1], z += positions[v + 2];
        }
        markerPositions[marks++] = x / n, markerPositions[marks++] = y / n;
        markerPositions[marks++] = z / n;
      }
    }
    const edgeSelected = new Uint8Array(edgeTable.count);
    let selectedEdges = 0;
    forEachEdge((p, u, v) => {
      const e = edgeTable.find(u, v, false);
      if (!edgeSelected[e]) edgeSelected[e] = 1, ++selectedEdges;
    }, selected);
    const edge = [new Uint32Array(2 * (edgeTable.count - selectedEdges)),
                  new Uint32Array(2 * selectedEdges)];
    const edgesFilled = [0, 0];
    for (let e = 0; e < edgeTable.count; ++e) {
      const s = edgeSelected[e];
      edge[s][edgesFilled[s]++] = edgeTable.low[e];
      edge[s][edgesFilled[s]++] = edgeTable.high[e];
    }
    let selectedPoints = 0;
    for (let i = 0; i < pointCount; ++i) selectedPoints += state.points[i] ? 1 : 0;
    const showAll = pointCount <= kMostPointsShown;
    const point = [new Uint32Array(showAll ? pointCount - selectedPoints : 0),
                   new Uint32Array(selectedPoints)];
    const filled = [0, 0];
    for (let i = 0; i < pointCount; ++i) {
      const s = state.points[i] ? 1 : 0;
      if (s || showAll) point[s][filled[s]++] = i;
    }
    const index = (array) => new THREE.BufferAttribute(array, 1);
    styles.faces.geometry.setIndex(index(face[0]));
    styles.selectedFaces.geometry.setIndex(index(face[1]));
    styles.edges.geometry.setIndex(index(edge[0]));
    styles.selectedEdges.geometry.setIndex(index(edge[1]));
    styles.points.geometry.setIndex(index(point[0]));
    styles.selectedPoints.geometry.setIndex(index(point[1]));
    markers.geometry.setAttribute("position", new THREE.BufferAttribute(markerPositions, 3));
  }

  // While the camera moves, a large layer is drawn without its grey edges,
  // so that turning it stays smooth; they come back when it stops.
  // A press that moves nothing (a click) draws nothing again.
  const kMostEdgesWhileMoving = 200000;
  let moved = false;
  function moving(on) {
    styles.edges.visible = !on || edgeTable.count <= kMostEdgesWhileMoving;
    if (on) moved = false;
    else if (moved && edgeTable.count > kMostEdgesWhileMoving) draw();
  }

  // The four views of Modeler, as the pictures frame them
  // (view_projection.cpp), in three.js's mirrored Z.
  const kDegree = Math.PI / 180;
  const presets = {
    top: {forward: [0, -1, 0], up: [0, 0, -1]},
    front: {forward: [0, 0, -1], up: [0, 1, 0]},
    right: {forward: [-1, 0, 0], up: [0, 1, 0]},
    perspective: {
      forward: [-Math.sin(35 * kDegree) * Math.cos(20 * kDegree), -Math.sin(20 * kDegree),
                -Math.cos(35 * kDegree) * Math.cos(20 * kDegree)],
      up: [0, 1, 0],
      perspective: true,
    },
  };
  let camera = null, controls = null, currentView = null;

  function aspect() { return canvas.clientWidth / Math.max(1, canvas.clientHeight); }

  // The extents of the layer's box as `camera` sees it: across and up, in
  // view units (orthographic) or tangents (perspective).
  function boxExtent(view) {
    camera.updateMatrixWorld(true);
    const inverse = new THREE.Matrix4().getInverse(camera.matrixWorld);
    let across = 0, up = 0;
    for (let c = 0; c < 8; ++c) {
      const corner = new THREE.Vector3(c & 1 ? high[0] : low[0], c & 2 ? high[1] : low[1],
                                       c & 4 ? high[2] : low[2]).applyMatrix4(inverse);
      const depth = view.perspective ? -corner.z : 1;
      across = Math.max(across, Math.abs(corner.x / depth));
      up = Math.max(up, Math.abs(corner.y / depth));
    }
    return {across: across, up: up};
  }

  function choose(name) {
    const view = presets[name];
    const forward = new THREE.Vector3().fromArray(view.forward);
    const distance = view.perspective ? 5 * radius : 4 * radius;
    camera = view.perspective ? new THREE.PerspectiveCamera(30, aspect(), radius / 100, radius * 100)
                              : new THREE.OrthographicCamera(-1, 1, 1, -1, radius / 100,
                                                             radius * 100);
    camera.up.fromArray(view.up);
    camera.position.copy(centre).addScaledVector(forward, -distance);
    camera.lookAt(centre);
    const extent = boxExtent(view);
    const half = Math.max(extent.up, extent.across / aspect(), 1e-9) * 1.08;
    if (view.perspective) {
      camera.fov = 2 * Math.atan(half) / kDegree;
    } else {
      camera.top = half, camera.bottom = -half;
      camera.right = half * aspect(), camera.left = -half * aspect();
    }
    camera.updateProjectionMatrix();
    if (controls) controls.dispose();
    controls = new THREE.OrbitControls(camera, canvas);
    controls.target.copy(centre);
    controls.update();
    controls.addEventListener("change", () => {
      moved = true;
      draw();
    });
    controls.addEventListener("start", () => moving(true));
    controls.addEventListener("end", () => moving(false));
    currentView = name;
    for (const button of document.querySelectorAll("[data-view]"))
      button.classList.toggle("chosen", button.dataset.view === name);
    draw();
  }

  let currentState = states.length - 1;
  function chooseState(k) {
    currentState = k;
    showState(states[k]);
    for (const button of document.querySelectorAll("[data-state]"))
      button.classList.toggle("chosen", Number(button.dataset.state) === k);
    draw();
  }

  function resize() {
    const width = canvas.clientWidth, height = canvas.clientHeight;
    renderer.setSize(width, height, false);
    if (currentView) choose(currentView);
  }

  // The grey edges fade with the polygons' size on screen, as in the
  // pictures (docs/views.md): solid from 8 pixels, 70 % from 4, 35 % from
  // 2, and below that a faint tone, so that a fine mesh reads as a surface.
  const meanEdge = (function () {
    const step = Math.max(1, Math.floor(edgeTable.count / 4096));
    let sum = 0, n = 0;
    for (let e = 0; e < edgeTable.count; e += step, ++n) {
      const a = 3 * edgeTable.low[e], b = 3 * edgeTable.high[e];
      sum += Math.hypot(positions[a] - positions[b], positions[a + 1] - positions[b + 1],
                        positions[a + 2] - positions[b + 2]);
    }
    return n ? sum / n : 0;
  })();
  function fadeEdges() {
    const height = Math.max(1, canvas.clientHeight);
    let pixelsPerUnit;
    if (camera.isPerspectiveCamera) {
      const distance = camera.position.distanceTo(controls ? controls.target : centre);
      pixelsPerUnit = height / (2 * Math.tan(camera.fov * kDegree / 2) * Math.max(distance, 1e-9));
    } else {
      pixelsPerUnit = height * camera.zoom / (camera.top - camera.bottom);
    }
    const pixels = meanEdge * pixelsPerUnit;
    const material = styles.edges.material;
    const opacity = pixels >= 8 ? 1 : pixels >= 4 ? 0.7 : pixels >= 2 ? 0.35 : 0.12;
    material.transparent = opacity < 1;
    material.opacity = opacity;
  }

  function draw() {
    if (!camera) return;
    fadeEdges();
    renderer.render(world, camera);
  }

  // --- Picking -------------------------------------------------------------

  // Where a position of three.js's world falls on the canvas, in CSS pixels.
  function onScreen(x, y, z) {
    const v = new THREE.Vector3(x, y, z).project(camera);
    return [(v.x + 1) / 2 * canvas.clientWidth, (1 - v.y) / 2 * canvas.clientHeight, v.z];
  }

  function rayAt(x, y) {
    const raycaster = new THREE.Raycaster();
    raycaster.setFromCamera(new THREE.Vector2(x / canvas.clientWidth * 2 - 1,
                                              1 - y / canvas.clientHeight * 2), camera);
    return raycaster.ray;
  }

  // The nearest face under (x, y): {polygon, distance along the ray, hit}.
  function faceUnder(x, y) {
    const ray = rayAt(x, y);
    const ox = ray.origin.x, oy = ray.origin.y, oz = ray.origin.z;
    const dx = ray.direction.x, dy = ray.direction.y, dz = ray.direction.z;
    let best = Infinity, bestPolygon = -1;
    for (let p = 0; p < polygonCount; ++p) {
      const n = counts[p];
      if (n < 3) continue;
      const first = starts[p];
      const a = 3 * vertices[first];
      const ax = positions[a], ay = positions[a + 1], az = positions[a + 2];
      for (let k = 1; k + 1 < n; ++k) {
        const b = 3 * vertices[first + k], c = 3 * vertices[first + k + 1];
        const e1x = positions[b] - ax, e1y = positions[b + 1] - ay, e1z = positions[b + 2] - az;
        const e2x = positions[c] - ax, e2y = positions[c + 1] - ay, e2z = positions[c + 2] - az;
        const px = dy * e2z - dz * e2y, py = dz * e2x - dx * e2z, pz = dx * e2y - dy * e2x;
        const det = e1x * px + e1y * py + e1z * pz;
        if (det > -1e-20 && det < 1e-20) continue;
        const inv = 1 / det;
        const tx = ox - ax, ty = oy - ay, tz = oz - az;
        const u = (tx * px + ty * py + tz * pz) * inv;
        if (u < 0 || u > 1) continue;
        const qx = ty * e1z - tz * e1y, qy = tz * e1x - tx * e1z, qz = tx * e1y - ty * e1x;
        const v = (dx * qx + dy * qy + dz * qz) * inv;
        if (v < 0 || u + v > 1) continue;
        const t = (e2x * qx + e2y * qy + e2z * qz) * inv;
        if (t > 0 && t < best) best = t, bestPolygon = p;
      }
    }
    if (bestPolygon < 0) return null;
    return {polygon: bestPolygon, hit: ray.at(best, new THREE.Vector3())};
  }

  function squared(ax, ay, bx, by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

  // The nearest point of `polygon` to a position of the world.
  function nearestPointOf(polygon, hit) {
    let best = Infinity, bestPoint = -1;
    for (let k = 0; k < counts[polygon]; ++k) {
      const i = vertices[starts[polygon] + k];
      const d = hit.distanceToSquared(new THREE.Vector3().fromArray(positions, 3 * i));
      if (d < best) best = d, bestPoint = i;
    }
    return bestPoint;
  }

  // A projector of the world's positions onto the canvas, in CSS pixels,
  // with no allocation per call: into `out` [x, y, depth].
  function screenProjector() {
    const e = new THREE.Matrix4().multiplyMatrices(camera.projectionMatrix,
                                                   camera.matrixWorldInverse).elements;
    const width = canvas.clientWidth, height = canvas.clientHeight;
    return function (i, out) {
      const x = positions[3 * i], y = positions[3 * i + 1], z = positions[3 * i + 2];
      const w = e[3] * x + e[7] * y + e[11] * z + e[15];
      out[0] = ((e[0] * x + e[4] * y + e[8] * z + e[12]) / w + 1) / 2 * width;
      out[1] = (1 - (e[1] * x + e[5] * y + e[9] * z + e[13]) / w) / 2 * height;
      out[2] = (e[2] * x + e[6] * y + e[10] * z + e[14]) / w;
      return out;
    };
  }

  // Within `reach` pixels of (x, y): the nearest 2-point polygon, else the
  // nearest point.
  function nearOnScreen(x, y, reach) {
    let best = reach * reach, found = null;
    const project = screenProjector();
    const a = [0, 0, 0], b = [0, 0, 0], s = [0, 0, 0];
    for (let p = 0; p < polygonCount; ++p) {
      if (counts[p] !== 2) continue;
      project(vertices[starts[p]], a);
      project(vertices[starts[p] + 1], b);
      const lx = b[0] - a[0], ly = b[1] - a[1], length = lx * lx + ly * ly;
      const t = length > 0 ? Math.min(1, Math.max(0, ((x - a[0]) * lx + (y - a[1]) * ly) / length)) : 0;
      const d = squared(x, y, a[0] + t * lx, a[1] + t * ly);
      if (d < best) {
        best = d;
        found = {polygon: p, point: vertices[starts[p] + (t < 0.5 ? 0 : 1)]};
      }
    }
    if (found) return found;
    best = reach * reach;
    for (let i = 0; i < pointCount; ++i) {
      project(i, s);
      if (!(s[2] >= -1 && s[2] <= 1)) continue;
      const d = squared(x, y, s[0], s[1]);
      if (d < best) best = d, found = {polygon: -1, point: i};
    }
    return found;
  }

  function named(list, index, none) {
    return index >= 0 && index < list.length ? JSON.stringify(list[index]) : none;
  }

  function setsOf(point) {
    const names = [];
    for (const set of scene.sets) {
      // Each set's points are ascending: a binary search.
      let lo = set.first, hi = set.first + set.count;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (setPoints[mid] < point) lo = mid + 1; else hi = mid;
      }
      if (lo < set.first + set.count && setPoints[lo] === point) names.push(JSON.stringify(set.name));
    }
    return names.length ? names.join(", ") : "none";
  }

  function selectionLine(kind, index) {
    const flags = states.map((state) => (kind === "point" ? state.points : state.polygons)[index]);
    const word = (flag) => (flag ? "yes" : "no");
    if (states.length === 1) return "  selected: " + word(flags[0]);
    const line = "  selected " + states.map((s, k) => s.name + ": " + word(flags[k])).join(", ");
    return line + (flags[0] !== flags[flags.length - 1] ? " (changed by the command)"
                                                        : " (unchanged)");
  }

  function describe(polygon, point) {
    const lines = [];
    if (polygon >= 0) {
      lines.push("Polygon " + polygon + " (" + scene.types[types[polygon]] + ", " + counts[polygon] +
                 (counts[polygon] === 1 ? " point)" : " points)"));
      lines.push("  surface " + named(scene.surfaces, surfaces[polygon], "none") + ", part " +
                 named(scene.parts, parts[polygon], "none"));
      lines.push(selectionLine("polygon", polygon));
    }
    if (point >= 0) {
      const x = positions[3 * point], y = positions[3 * point + 1], z = -positions[3 * point + 2];
      lines.push("Point " + point + (polygon >= 0 ? " (the polygon's nearest)" : "") + " at (" +
                 [x, y, z].map((v) => Number(v.toPrecision(6))).join(", ") + ")");
      lines.push("  sets: " + setsOf(point));
      lines.push(selectionLine("point", point));
    }
    return lines.join("\n");
  }

  function pick(x, y) {
    const started = performance.now();
    const face = faceUnder(x, y);
    let polygon = -1, point = -1;
    if (face) {
      polygon = face.polygon;
      point = nearestPointOf(polygon, face.hit);
    } else {
      const near = nearOnScreen(x, y, 6);
      if (near) polygon = near.polygon, point = near.point;
    }
    picked.textContent = polygon < 0 && point < 0 ? "Nothing under the mouse there."
                                                  : describe(polygon, point);
    picked.dataset.polygon = polygon;
    picked.dataset.point = point;
    picked.dataset.ms = Math.round(performance.now() - started);
  }

  // A click picks; a drag turns (OrbitControls), so a press that moved is
  // no click.
  let pressed = null;
  canvas.addEventListener("pointerdown", (event) => { pressed = [event.clientX, event.clientY]; });
  canvas.addEventListener("pointerup", (event) => {
    if (!pressed || event.button !== 0) return;
    const moved = squared(pressed[0], pressed[1], event.clientX, event.clientY);
    pressed = null;
    if (moved > 16) return;
    const box = canvas.getBoundingClientRect();
    pick(event.clientX - box.left, event.clientY - box.top);
  });

  // --- Start -----------------------------------------------------------------

  for (const button of document.querySelectorAll("[data-view]"))
    button.addEventListener("click", () => choose(button.dataset.view));
  for (const button of document.querySelectorAll("[data-state]"))
    button.addEventListener("click", () => chooseState(Number(button.dataset.state)));
  window.addEventListener("resize", resize);
  chooseState(currentState);
  const width = canvas.clientWidth, height = canvas.clientHeight;
  renderer.setSize(width, height, false);
  choose("perspective");

  // For tests and the benchmark: where an element is on the canvas, and a
  // turn of the camera timed frame by frame.
  const gl = renderer.getContext();
  function finish() {
    const pixel = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  }
  window.quorlexView = {
    polygonCount: polygonCount,
    pointCount: pointCount,
    view: () => currentView,
    choose: choose,
    chooseState: chooseState,
    // The centre of a polygon's first triangle (or its middle), on the canvas.
    polygonOnScreen(p) {
      const first = starts[p], n = counts[p];
      const m = Math.min(n, 3);
      let x = 0, y = 0, z = 0;
      for (let k = 0; k < m; ++k) {
        const v = 3 * vertices[first + k];
        x += positions[v] / m, y += positions[v + 1] / m, z += positions[v + 2] / m;
      }
      return onScreen(x, y, z).slice(0, 2);
    },
    // As a drag turns it: drawn as while moving, each frame read back.
    turn(frames) {
      const started = performance.now();
      const axis = camera.up.clone().normalize();
      moving(true);
      for (let f = 0; f < frames; ++f) {
        camera.position.sub(centre).applyAxisAngle(axis, 2 * Math.PI / frames).add(centre);
        camera.lookAt(centre);
        draw();
        finish();
      }
      const each = (performance.now() - started) / frames;
      moving(false);
      return each;
    },
    // One whole frame, edges and all, read back.
    drawOnce() {
      const started = performance.now();
      draw();
      finish();
      return performance.now() - started;
    },
    ready: false,
  };
  finish();
  window.quorlexView.ready = true;
  document.body.dataset.ready = "yes";
})();
