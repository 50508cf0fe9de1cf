'use strict';
// Draws the figures of /api/* with Chart.js; the live connections refresh every few seconds.
const days = new URLSearchParams(location.search).get('days') || '7';
document.getElementById('days').textContent = days;
const charts = {};
const status = document.getElementById('status');

async function get(name) {
  const r = await fetch(`api/${name}?days=${encodeURIComponent(days)}`);
  if (!r.ok) throw new Error(`${name}: HTTP ${r.status}`);
  return r.json();
}

function bars(id, labels, sets, options = {}) {
  const data = { labels, datasets: sets };
  if (charts[id]) {
    charts[id].data = data;
    charts[id].update();
    return;
  }
  charts[id] = new Chart(document.getElementById(id), { type: 'bar', data, options: { animation: false, ...options } });
}

async function draw() {
  const [funnel, retention, sessions, ads] = await Promise.all(['funnel', 'retention', 'sessions', 'ads'].map(get));
  bars('funnel', funnel.map((r) => r.level), [
    { label: 'starts', data: funnel.map((r) => r.starts), backgroundColor: '#4e79a7' },
    { label: 'wins', data: funnel.map((r) => r.wins), backgroundColor: '#59a14f' },
    { label: 'quits', data: funnel.map((r) => r.quits), backgroundColor: '#e15759' },
  ]);
  bars('retention', retention.map((r) => r.cohort), [
    { label: 'D1 %', data: retention.map((r) => 100 * r.d1), backgroundColor: '#f28e2b' },
    { label: 'D7 %', data: retention.map((r) => 100 * r.d7), backgroundColor: '#76b7b2' },
  ]);
  document.getElementById('sessions').innerHTML = '';
  for (const [label, v] of [['sessions', sessions.sessions], ['mean', `${sessions.meanSeconds.toFixed(0)} s`],
    ['median', `${sessions.medianSeconds.toFixed(0)} s`], ['p90', `${sessions.p90Seconds.toFixed(0)} s`]]) {
    const d = document.createElement('div');
    const b = document.createElement('b');
    b.textContent = v;
    d.append(b, label);
    document.getElementById('sessions').append(d);
  }
  bars('ads', ads.map((r) => r.type), [{ label: 'per session', data: ads.map((r) => r.perSession), backgroundColor: '#b07aa1' }]);
}

async function live() {
  const nodes = await get('nodes');
  bars('nodes', nodes.map((n) => `${n.node} (:${n.port})`), [{ label: 'connections', data: nodes.map((n) => n.connections), backgroundColor: '#9c755f' }]);
}

draw().then(live).then(() => {
  status.textContent = 'ready';
  document.body.dataset.ready = '1';
}).catch((e) => {
  status.textContent = String(e.message);
  status.className = 'error';
  document.body.dataset.ready = 'error';
});
setInterval(() => live().catch(() => {}), 3000);
