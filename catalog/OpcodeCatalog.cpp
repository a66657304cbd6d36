//===- catalog/OpcodeCatalog.cpp - The 26 opcodes -------------------------===//
//
// One block per descriptor, fields in declaration order, blocks in
// construction order.
//
//===----------------------------------------------------------------------===//

#include "catalog/OpcodeCatalog.h"

using namespace qxlower;

// Aggregate initialization builds each descriptor in place: a vector would
// copy every descriptor out of its initializer list.
const std::array<OpcodeDescriptor, 26> qxlower::OpcodeCatalog = {{
    // 1. qx.table
    {
        /*kind=*/"table",
        /*operation=*/"qx.table",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 0},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"declared_typed_state_owner",
        /*constants=*/{"entry_type", "entries", "init", "stable_id", "owner"},
        /*kelto=*/{true, "kelto::SimTable<Entry>"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/{"committed_entry", "pending_write"},
    },
    // 2. qx.table.read
    {
        /*kind=*/"table_read",
        /*operation=*/"qx.table.read",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"output_payload_matches_table_entry",
        /*constants=*/{"table", "depth", "latency"},
        /*kelto=*/{true, "kelto::QueueTableRead/TableReadSource"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/{"committed_entry", "output_transaction"},
    },
    // 3. qx.table.write
    {
        /*kind=*/"table_write",
        /*operation=*/"qx.table.write",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 1},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"value_payload_matches_table_entry",
        /*constants=*/{"table", "mode", "write_fields"},
        /*kelto=*/{true, "kelto::QueueTableWrite/TableWriteSource"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/
        {"input_transaction", "write_proposal", "committed_entry"},
    },
    // 4. qx.table.masked_write
    {
        /*kind=*/"table_masked_write",
        /*operation=*/"qx.table.masked_write",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 0},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"mask_matches_table_domain_and_value_matches_entry",
        /*constants=*/{"table", "mode", "write_fields"},
        /*kelto=*/{true, "kelto::TableMaskedWriteSource"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/
        {"candidate_mask", "write_proposals", "committed_entries"},
    },
    // 5. qx.firing
    {
        /*kind=*/"firing",
        /*operation=*/"qx.firing",
        /*category=*/"scheduling",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{0, unboundedArity},
        /*outputs=*/{0, unboundedArity},
        /*payloadRelation=*/
        "selected_queue_and_state_effects_share_commit_group",
        /*constants=*/{"output_depths", "output_latencies", "stable_id"},
        /*kelto=*/{true, "kelto::QueueStateTransition/QueueTableTransition"},
        /*zil=*/{true, "stateless_packed_scalar_only"},
        /*refinementObservations=*/
        {"input_transactions", "selected_output_transactions",
         "state_write_proposals", "firing"},
    },
    // 6. qx.table.match
    {
        /*kind=*/"table_match",
        /*operation=*/"qx.table.match",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"combinational",
        /*inputs=*/{0, 0},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"predicate_over_committed_entries",
        /*constants=*/{"table"},
        /*kelto=*/{true, "generated_committed_table_scan"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/{"committed_entries", "candidate_mask"},
    },
    // 7. qx.table.choose
    {
        /*kind=*/"table_choose",
        /*operation=*/"qx.table.choose",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"combinational",
        /*inputs=*/{0, 0},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"selection_over_candidate_mask",
        /*constants=*/{"table", "count", "policy"},
        /*kelto=*/{true, "generated_first_min_max_selection"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/
        {"candidate_mask", "selected_index", "selected_valid"},
    },
    // 8. qx.slot
    {
        /*kind=*/"slot",
        /*operation=*/"qx.slot",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"captured_payload_matches_input",
        /*constants=*/{"stable_id", "owner"},
        /*kelto=*/{true, "kelto::QueueSlot<T,Release>"},
        /*zil=*/{false, "unsupported_provisional_table"},
        /*refinementObservations=*/
        {"input_transaction", "committed_valid", "committed_payload"},
    },
    // 9. qx.barrier
    {
        /*kind=*/"barrier",
        /*operation=*/"qx.barrier",
        /*category=*/"scheduling",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{2, unboundedArity},
        /*outputs=*/{2, unboundedArity},
        /*payloadRelation=*/"positionally_equal_input_output_payloads",
        /*constants=*/{"output_depths", "output_latencies"},
        /*kelto=*/{true, "kelto::QueueBarrier<std::tuple<Ts...>>"},
        /*zil=*/{true, "all_input_valid_and_all_output_ready_atomic_handshake"},
        /*refinementObservations=*/
        {"input_transactions", "output_transactions", "barrier_firing"},
    },
    // 10. qx.credit
    {
        /*kind=*/"credit",
        /*operation=*/"qx.credit",
        /*category=*/"scheduling",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"input_output_payload_equal",
        /*constants=*/{"credits", "depth", "latency"},
        /*kelto=*/{true, "kelto::QueueCredit<T,Cost>"},
        /*zil=*/{true, "fixed_credit_register_window_and_countdown"},
        /*refinementObservations=*/
        {"accepted_transaction", "completed_transaction", "active_credits"},
    },
    // 11. qx.dependency
    {
        /*kind=*/"dependency",
        /*operation=*/"qx.dependency",
        /*category=*/"scheduling",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"input_output_payload_equal",
        /*constants=*/
        {"capacity", "resources", "no_dependency", "depth", "latency"},
        /*kelto=*/
        {true, "kelto::QueueDependency<T,Key,Dependency,Resource,Cost>"},
        /*zil=*/
        {true, "packed_dependency_window_resource_reservation_and_countdown"},
        /*refinementObservations=*/
        {"accepted_transaction", "issued_transaction", "completed_transaction"},
    },
    // 12. qx.expect
    {
        /*kind=*/"expect",
        /*operation=*/"qx.expect",
        /*category=*/"boundary",
        /*role=*/"verification",
        /*effect=*/"verification",
        /*inputs=*/{1, 1},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"observe_input_payload",
        /*constants=*/{"message"},
        /*kelto=*/{true, "kelto::QueueExpect<T,Predicate>"},
        /*zil=*/{false, "zil_testbench_boundary_only"},
        /*refinementObservations=*/{"predicate_input", "assertion_outcome"},
    },
    // 13. qx.memory.instance
    {
        /*kind=*/"memory_instance",
        /*operation=*/"qx.memory.instance",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 0},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"declared_storage_owner",
        /*constants=*/
        {"data_type", "entries", "init", "latency", "stable_id", "owner"},
        /*kelto=*/{true, "kelto::QueueMemoryArbiter storage owner"},
        /*zil=*/{true, "one_zil.sync_mem_per_instance"},
        /*refinementObservations=*/
        {"memory_write", "busy", "selected_endpoint"},
    },
    // 14. qx.memory.request
    {
        /*kind=*/"memory_request",
        /*operation=*/"qx.memory.request",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"input_output_payload_equal",
        /*constants=*/{"instance", "ordinal", "result_field", "depth"},
        /*kelto=*/{true, "kelto::QueueMemoryArbiter<T,Data,N,...>"},
        /*zil=*/{true, "zil.sync_mem_with_aligned_request_state"},
        /*refinementObservations=*/
        {"request_transaction", "response_transaction", "memory_write"},
    },
    // 15. qx.source
    {
        /*kind=*/"source",
        /*operation=*/"qx.source",
        /*category=*/"boundary",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{0, 0},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"declared_output_payload",
        /*constants=*/{"depth", "latency"},
        /*kelto=*/{true, "typed_source_boundary"},
        /*zil=*/{true, "ready_valid_input_boundary"},
        /*refinementObservations=*/{"input_transaction"},
    },
    // 16. qx.select
    {
        /*kind=*/"select",
        /*operation=*/"qx.select",
        /*category=*/"transport",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{3, unboundedArity},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"selected_data_payload_matches_output",
        /*constants=*/{"depth", "latency"},
        /*kelto=*/{true, "kelto::QueueSelect<Control,T,N,Selector>"},
        /*zil=*/{true, "selector_mux_and_selected_ready_handshake"},
        /*refinementObservations=*/
        {"control_transaction", "selected_input_transaction",
         "output_transaction"},
    },
    // 17. qx.sink
    {
        /*kind=*/"sink",
        /*operation=*/"qx.sink",
        /*category=*/"boundary",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"consume_input_payload",
        /*constants=*/{},
        /*kelto=*/{true, "kelto::QueueSink<T>"},
        /*zil=*/{true, "ready_valid_output_boundary"},
        /*refinementObservations=*/{"output_transaction"},
    },
    // 18. qx.observe
    {
        /*kind=*/"observe",
        /*operation=*/"qx.observe",
        /*category=*/"boundary",
        /*role=*/"observation",
        /*effect=*/"observation",
        /*inputs=*/{1, 1},
        /*outputs=*/{0, 0},
        /*payloadRelation=*/"observe_input_payload",
        /*constants=*/{"name"},
        /*kelto=*/{true, "kelto::QueueObserve<T>"},
        /*zil=*/{true, "non_backpressuring_alias_probe"},
        /*refinementObservations=*/{"probe_value"},
    },
    // 19. qx.transform
    {
        /*kind=*/"transform",
        /*operation=*/"qx.transform",
        /*category=*/"combinational",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{1, unboundedArity},
        /*outputs=*/{1, unboundedArity},
        /*payloadRelation=*/"region_yields_match_output_payloads",
        /*constants=*/{"output_depths", "output_latencies"},
        /*kelto=*/{true, "kelto::QueueTransform/QueueAtomicTransform"},
        /*zil=*/{true, "pure_logic_plus_ready_valid_fifos"},
        /*refinementObservations=*/
        {"accepted_transaction", "output_transaction"},
    },
    // 20. qx.broadcast
    {
        /*kind=*/"broadcast",
        /*operation=*/"qx.broadcast",
        /*category=*/"transport",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{1, 1},
        /*outputs=*/{2, unboundedArity},
        /*payloadRelation=*/"all_payloads_equal",
        /*constants=*/{"output_depths", "output_latencies"},
        /*kelto=*/{true, "kelto::QueueBroadcast<T,N>"},
        /*zil=*/{true, "all_output_ready_conjunction"},
        /*refinementObservations=*/{"input_transaction", "output_transactions"},
    },
    // 21. qx.fork
    {
        /*kind=*/"fork",
        /*operation=*/"qx.fork",
        /*category=*/"transport",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{2, unboundedArity},
        /*payloadRelation=*/"all_payloads_equal",
        /*constants=*/{"output_depths", "output_latencies"},
        /*kelto=*/{true, "kelto::QueueFork<T,N>"},
        /*zil=*/{true, "per_output_delivered_registers"},
        /*refinementObservations=*/{"input_transaction", "output_transactions"},
    },
    // 22. qx.route
    {
        /*kind=*/"route",
        /*operation=*/"qx.route",
        /*category=*/"transport",
        /*role=*/"design",
        /*effect=*/"atomic",
        /*inputs=*/{1, 1},
        /*outputs=*/{2, unboundedArity},
        /*payloadRelation=*/"all_payloads_equal",
        /*constants=*/{"output_depths", "output_latencies"},
        /*kelto=*/{true, "kelto::QueueRoute<T,N,Selector>"},
        /*zil=*/{true, "selector_decoder_and_ready_mux"},
        /*refinementObservations=*/
        {"input_transaction", "selected_output_transaction"},
    },
    // 23. qx.merge
    {
        /*kind=*/"merge",
        /*operation=*/"qx.merge",
        /*category=*/"transport",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{2, unboundedArity},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"all_payloads_equal",
        /*constants=*/{"policy", "depth", "latency"},
        /*kelto=*/{true, "kelto::QueueMerge<T,N>"},
        /*zil=*/{true, "priority_or_round_robin_arbiter"},
        /*refinementObservations=*/
        {"selected_input_transaction", "output_transaction"},
    },
    // 24. qx.reorder
    {
        /*kind=*/"reorder",
        /*operation=*/"qx.reorder",
        /*category=*/"scheduling",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"input_output_payload_equal",
        /*constants=*/{"capacity", "start", "depth", "latency"},
        /*kelto=*/{true, "kelto::QueueReorder<T,Key>"},
        /*zil=*/{true, "tagged_register_bank_and_expected_key"},
        /*refinementObservations=*/
        {"accepted_transaction", "retired_transaction", "sequence_order"},
    },
    // 25. qx.feedback
    {
        /*kind=*/"feedback",
        /*operation=*/"qx.feedback",
        /*category=*/"state",
        /*role=*/"design",
        /*effect=*/"stateful",
        /*inputs=*/{1, 1},
        /*outputs=*/{1, 1},
        /*payloadRelation=*/"input_output_payload_equal",
        /*constants=*/{"depth", "latency", "max_iterations"},
        /*kelto=*/{true, "kelto::QueueFeedback<T,Update,Condition>"},
        /*zil=*/{true, "valid_data_iteration_registers"},
        /*refinementObservations=*/
        {"input_transaction", "output_transaction", "iteration_limit"},
    },
    // 26. qx.scope
    {
        /*kind=*/"scope",
        /*operation=*/"qx.scope",
        /*category=*/"structural",
        /*role=*/"design",
        /*effect=*/"structural",
        /*inputs=*/{0, unboundedArity},
        /*outputs=*/{0, unboundedArity},
        /*payloadRelation=*/"positionally_equal_boundary_payloads",
        /*constants=*/{"sym_name"},
        /*kelto=*/{true, "kelto::Module_hierarchy"},
        /*zil=*/{true, "elaboration_time_scope_flattening"},
        /*refinementObservations=*/{"boundary_transactions"},
    },
}};
